// Devices on real pseudo-terminals for tests: a scratch working directory in
// which COMn links to the slave side of a pseudo-terminal, as a link to a USB
// adapter would on a ship. The test plays the device on the master side.
#pragma once

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "platform/serial.h"
#include "tests/support/scratch_dir.h"

class DeviceDir {
 public:
  // Makes a fresh scratch directory named after `prefix` and enters it.
  explicit DeviceDir(const std::string& prefix) : dir_(prefix) {}
  // Closes the devices; the scratch directory then goes with dir_.
  ~DeviceDir() {
    for (auto& [port, fd] : masters_) ::close(fd);
    for (auto& [port, fd] : slaves_) ::close(fd);
  }
  DeviceDir(const DeviceDir&) = delete;
  DeviceDir& operator=(const DeviceDir&) = delete;

  // A new pseudo-terminal linked as COM<port>; false when none can be made.
  bool add_device(int32_t port) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
    // The program opens the device itself; the test keeps its own end of the
    // slave side open only to see what still waits there (device_sends).
    std::filesystem::create_symlink(name, dir_.path() / ("COM" + std::to_string(port)));
    masters_[port] = master;
    slaves_[port] = slave;
    return true;
  }

  // The device on `port` sends the bytes, whether or not anyone listens.
  bool device_writes(int32_t port, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
      ssize_t n = ::write(masters_.at(port), bytes.data() + done, bytes.size() - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // The device on `port` sends the bytes. Returns once the serial layer holds
  // at least as many bytes as were sent (carriage returns and line feeds not
  // counted, as the layer counts them) and the pseudo-terminal holds none
  // still to be read (so the line ends after the last byte have been taken
  // too), false if that takes over 5 seconds.
  bool device_sends(int32_t port, const std::string& bytes) {
    if (bytes.empty()) return true;
    if (!device_writes(port, bytes)) return false;
    int32_t expected = 0;
    for (char c : bytes) expected += (c != '\r' && c != '\n');
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      bool present = false;
      int32_t count = 0;
      SPORT_PEEK_DATA(port, present, count);
      int waiting = 0;
      if (::ioctl(slaves_.at(port), FIONREAD, &waiting) != 0) return false;
      if (present && count >= expected && waiting == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  std::map<int32_t, int> masters_;
  std::map<int32_t, int> slaves_;
};
