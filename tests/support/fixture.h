// The common test fixture: a fresh temporary current directory, fresh program state and a
// fresh headless machine. Screens are run with RunHeadless and a Script.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/graph.h"
#include "platform/halt.h"
#include "platform/machine.h"
#include "shell/globals.h"
#include "shell/menu_state.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("zerviny-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    ResetGlobals();
    ResetMenuState();
    platform::CaptureConsole();
    platform::StartHeadless(platform::Script{});
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  // The palette index at (x, y) of the framebuffer.
  static int Px(int x, int y) { return platform::Framebuffer()[y * kScreenW + x]; }
  // Writes bytes to a file in the test directory.
  static void WriteFile(const std::string& name, const std::vector<unsigned char>& bytes) {
    std::ofstream f(name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<unsigned char> ReadFile(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path dir_, old_;
  static inline int counter_ = 0;
};

// Runs fn and returns the exit code of the Halt it ends with (-1 when it returns).
inline int HaltCode(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Halt& h) {
    return h.code;
  }
  return -1;
}
