// Reading ahead and gathering writes for the DOS handles.
#include "host/posix/file_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/posix/host_calls.h"

namespace dos {
namespace {

char* Room(BufferedFile& file) {
  if (file.buffer.empty()) file.buffer.resize(kFileBufferSize);
  return file.buffer.data();
}

}  // namespace

ssize_t ReadSome(BufferedFile& file, void* bytes, size_t count) {
  if (file.pending != 0 && Flush(file) != 0) return -1;
  if (file.next == file.end) {
    ssize_t n;
    do n = host::Read(file.fd, Room(file), kFileBufferSize);
    while (n < 0 && errno == EINTR);
    if (n <= 0) return n;
    file.next = 0;
    file.end = static_cast<size_t>(n);
  }
  size_t taken = std::min(count, file.end - file.next);
  std::memcpy(bytes, file.buffer.data() + file.next, taken);
  file.next += taken;
  return static_cast<ssize_t>(taken);
}

ssize_t WriteSome(BufferedFile& file, const void* bytes, size_t count) {
  if (file.next != file.end && Settle(file) != 0) return -1;
  if (!file.gathers_writes) return host::Write(file.fd, bytes, count);
  if (file.pending + count > kFileBufferSize) {
    if (Flush(file) != 0) return -1;
    // The disk writes what came so far while more is gathered; a failure
    // here is only advice not taken, and Commit tells what did not land.
    host::StartWriteback(file.fd);
  }
  std::memcpy(Room(file) + file.pending, bytes, count);
  file.pending += count;
  return static_cast<ssize_t>(count);
}

int Flush(BufferedFile& file) {
  size_t done = 0;
  while (done < file.pending) {
    ssize_t n = host::Write(file.fd, file.buffer.data() + done, file.pending - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;  // a file that takes nothing more
      file.pending = 0;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  file.pending = 0;
  return 0;
}

int Settle(BufferedFile& file) {
  if (Flush(file) != 0) return -1;
  off_t ahead = static_cast<off_t>(file.end - file.next);
  file.next = file.end = 0;
  return ahead == 0 || host::Seek(file.fd, -ahead, SEEK_CUR) >= 0 ? 0 : -1;
}

void Forget(BufferedFile& file) { file.next = file.end = file.pending = 0; }

}  // namespace dos
