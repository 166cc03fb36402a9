// A host file descriptor behind a DOS handle, with a buffer that turns the
// small reads and writes of DOS programs into large host transfers. Reads
// are taken ahead; writes are gathered only where the handle asks for it
// (a temporary file, which nobody reads before it is committed), and
// otherwise reach the host at once, where the door can see them. Every
// transfer goes through host_calls; each call answers as its POSIX
// namesake (-1 with errno on a failure).
#ifndef TOLVANE_HOST_POSIX_FILE_BUFFER_H_
#define TOLVANE_HOST_POSIX_FILE_BUFFER_H_

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace dos {

// Large enough for any DOS transfer (at most 65,535 bytes) in one piece.
constexpr size_t kFileBufferSize = 128 * 1024;
static_assert(kFileBufferSize > 0xFFFF);

struct BufferedFile {
  int fd = -1;
  bool gathers_writes = false;
  std::vector<char> buffer;  // kept between files, made on first use
  size_t next = 0, end = 0;  // bytes read ahead and not yet taken: [next, end)
  size_t pending = 0;        // bytes written and not yet given to the host: [0, pending)
};

// Up to count bytes from where the file stands, from what was read ahead or
// else from one host read; 0 at the end of the file.
ssize_t ReadSome(BufferedFile& file, void* bytes, size_t count);
// Takes all count bytes when the file gathers writes, giving the host the
// bytes gathered before when there is no room; otherwise one host write.
ssize_t WriteSome(BufferedFile& file, const void* bytes, size_t count);
// Gives the host every byte gathered. On a failure the bytes not taken are
// dropped, as a short write drops them.
int Flush(BufferedFile& file);
// Flushes, and gives back what was read ahead: the descriptor then stands
// where the DOS program believes the file stands.
int Settle(BufferedFile& file);
// Forgets what was read ahead and what was gathered, for a descriptor that
// is repositioned or closed.
void Forget(BufferedFile& file);

}  // namespace dos

#endif  // TOLVANE_HOST_POSIX_FILE_BUFFER_H_
