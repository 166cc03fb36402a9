# Installing the two tools: programs, man pages and documentation.
