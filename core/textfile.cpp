/*
 * Opens regular files and reads them by line or whole. Both whole-file readers open through
 * open_regular_file and let a unique_ptr close the stream on every return. Lines come from
 * read_text_line until it gives something other than LINE, and the reason for a failure travels
 * back in why.
 */
#include "core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

std::FILE* open_regular_file(const std::string& path, std::string& why) {
  // Without O_NONBLOCK, opening a FIFO with no writer would wait for one.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  // Checking the open descriptor, not the path, means the file tested is the one read.
  if (::fstat(fd, &st) != 0) {
    // Taken before close, which may change errno.
    why = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "a directory, not a regular file" : "not a regular file";
    ::close(fd);
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "r");
  if (!file) {
    why = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

LineRead read_text_line(std::FILE* file, std::string& line, bool& cut, std::size_t limit) {
  line.clear();
  cut = false;
  int c = getc_unlocked(file);
  if (c == EOF) return std::ferror(file) ? LineRead::FAILED : LineRead::END;
  while (c != EOF && c != '\n') {
    // With limit 4, "abcd" and CR LF stores five characters, loses the CR and is whole; "abcde"
    // and LF is trimmed to "abcd" and marked cut.
    if (line.size() < limit + 1)  // one more, for a CR just before the LF
      line.push_back(static_cast<char>(c));
    else
      cut = true;
    c = getc_unlocked(file);
  }
  // A last line without LF still counts as a line, but a read error part way through one does not.
  if (c == EOF && std::ferror(file)) return LineRead::FAILED;
  if (!cut && !line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit) {
    line.resize(limit);
    cut = true;
  }
  return LineRead::LINE;
}

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

}  // namespace

FileRead read_text_lines(const std::string& path,
                         const std::function<void(long number, const std::string& line, bool cut)>& each,
                         std::string& why) {
  FileHandle in{open_regular_file(path, why), &std::fclose};
  if (!in) return FileRead::CANNOT_OPEN;
  std::string line;
  long number = 0;
  bool cut = false;
  LineRead read;
  while ((read = read_text_line(in.get(), line, cut)) == LineRead::LINE) each(++number, line, cut);
  if (read == LineRead::FAILED) {
    why = std::strerror(errno);
    return FileRead::CANNOT_READ;
  }
  return FileRead::DONE;
}

FileRead read_text_file(const std::string& path, std::string& text, std::string& why) {
  FileHandle in{open_regular_file(path, why), &std::fclose};
  if (!in) return FileRead::CANNOT_OPEN;
  // Cleared only after opening, so a file that cannot be opened leaves the caller's text alone; a
  // failed read leaves the part already read.
  text.clear();
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, got);
  if (std::ferror(in.get())) {
    why = std::strerror(errno);
    return FileRead::CANNOT_READ;
  }
  return FileRead::DONE;
}
