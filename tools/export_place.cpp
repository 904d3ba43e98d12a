#include "tools/export_place.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

std::string reason() { return std::strerror(errno); }

std::string directory_of(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

// Every byte written, or false with errno set (ENOSPC on a full disk).
bool write_all(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A temporary file beside `target`, hidden, with the bytes in it, on disk.
bool write_temporary(const ExportFile& file, std::string& temp, std::string& error) {
  const std::filesystem::path target(file.target);
  std::string name = directory_of(file.target) + "/." + target.filename().string() + ".partial-XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write " + file.target + ": " + reason();
    return false;
  }
  temp = name;
  // mkstemp makes the file for its owner only; an export is read as any file.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, file.bytes) && ::fsync(fd) == 0;
  const int write_errno = errno;
  if (::close(fd) != 0 && ok) ok = false;
  else if (!ok) errno = write_errno;
  if (!ok) error = "cannot write " + file.target + ": " + reason();
  return ok;
}

// Renames without ever replacing an existing file.
bool rename_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
  // Nor links (a FAT memory stick): look, then rename.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// The renames are on disk once the directory is.
bool sync_directory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool place_export(const std::vector<ExportFile>& files, bool force, std::string& error) {
  std::vector<std::string> temps;
  auto remove_temps = [&temps] {
    for (const auto& t : temps)
      if (!t.empty()) ::unlink(t.c_str());
  };
  for (const ExportFile& file : files) {
    std::string temp;
    bool ok = write_temporary(file, temp, error);
    temps.push_back(temp);
    if (!ok) {
      remove_temps();
      return false;
    }
  }
  std::vector<std::string> placed;  // new targets, none there before
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& target = files[i].target;
    bool ok = force ? ::rename(temps[i].c_str(), target.c_str()) == 0 : rename_new(temps[i], target);
    if (!ok) {
      error = errno == EEXIST ? target + " exists: give --force to overwrite it"
                              : "cannot write " + target + ": " + reason();
      remove_temps();
      // Without --force the files already placed were new: take them away
      // again so that no part of an export is left. With --force they are
      // whole new files where the old ones were.
      if (!force)
        for (const auto& p : placed) ::unlink(p.c_str());
      return false;
    }
    temps[i].clear();
    placed.push_back(target);
  }
  for (const ExportFile& file : files) {
    if (!sync_directory(directory_of(file.target))) {
      error = "cannot write " + file.target + ": its directory was not synced: " + reason();
      return false;
    }
  }
  return true;
}
