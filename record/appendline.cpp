// Appending one record line to an output file so that it survives a crash or
// a power cut: the file is opened, written in one piece, flushed to disk and
// closed for every record.
#include "record/appendline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Appends the line to the existing file in one write and makes it durable.
// Returns an empty string when done, otherwise what went wrong. A write that
// stops short is undone, so the file keeps whole records only.
std::string append_line_durably(const std::string& name, const std::string& line) {
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::strerror(errno);

  struct stat before {};
  bool have_size = ::fstat(fd, &before) == 0;
  ssize_t n;
  do {
    n = ::write(fd, line.data(), line.size());
  } while (n < 0 && errno == EINTR);
  std::string why;
  if (n < 0) {
    why = std::strerror(errno);
  } else if (static_cast<size_t>(n) != line.size()) {
    why = "only " + std::to_string(n) + " of " + std::to_string(line.size()) + " characters written";
    if (have_size && ::ftruncate(fd, before.st_size) != 0) why += ", the part written is left in the file";
  } else if (::fsync(fd) != 0) {
    why = std::strerror(errno);
  }
  if (::close(fd) != 0 && errno != EINTR && why.empty()) why = std::strerror(errno);
  return why;
}

