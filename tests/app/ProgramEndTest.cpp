// The end of the program with a download worker still running: the process
// ends without running static destructors under that worker.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "app/Ctavek_BTDownloadApp.h"

namespace {

// Ends the process with code 7 if static destructors run.
struct StaticDestructorProbe {
  ~StaticDestructorProbe() { _exit(7); }
};

void RunWithWorker(bool workerRuns) {
  static StaticDestructorProbe probe;
  if (workerRuns) {
    std::thread([] {
      platform::win::Application::WorkerScope scope;
      std::this_thread::sleep_for(std::chrono::hours(1));
    }).detach();
    while (platform::win::Application::RunningWorkers() == 0) std::this_thread::yield();
  }
  Ctavek_BTDownloadApp program;
  program.adListUrl.clear();  // no fetch thread of its own
  QTimer::singleShot(0, [&] { program.Application()->MainWindow()->GetParent()->SendSysCommand(platform::win::SysCommand::Close); });
  int argc = 0;
  const int code = program.Run(argc, nullptr);
  std::exit(code);  // an orderly end runs the static destructors
}

TEST(ProgramEndDeathTest, ALiveWorkerEndsTheProcessWithoutStaticDestructors) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithWorker(true), ::testing::ExitedWithCode(0), "");
  // Without a worker the end is orderly.
  EXPECT_EXIT(RunWithWorker(false), ::testing::ExitedWithCode(7), "");
}

}  // namespace
