// A private X server (Xvfb) for the end-to-end test: started on a display it picks itself, ended with its owner.
#pragma once

#include <string>

namespace e2e {

class VirtualDisplay {
 public:
  // Starts `Xvfb -displayfd FD -screen 0 WxHx24 -nolisten tcp` and waits until it
  // says which display it serves. Check ok(); error() says why it is not.
  VirtualDisplay(int width, int height);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // ":N", the value for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  int pid_ = -1;
  std::string name_;
  std::string error_;
};

}  // namespace e2e
