/*
 * Builds a whole headless program stack on each call and times the directory load alone, so
 * setting up the drive, interpreter and state stays out of the figure.
 */
#pragma once
// One timed listing of C:\NAME\*.* on the headless console, with a fresh
// program state over a drive C mapped to `root`.
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "console/console.h"
#include "fs/dos_services.h"
#include "model/load_directory.h"
#include "platform/dos/host_dos.h"
#include "platform/headless/headless_backend.h"
#include "platform/interpreter/interpreter.h"
#include "platform/lpt/printer.h"
#include "program/entry_list.h"
#include "program/program_state.h"

struct TimedLoadResult {
  double seconds = 0;
  // Copied from the state after the load; check it before using the time, because a load that sets
  // an error still returns its seconds and whatever entries it gathered.
  int errorCode = 0;
  tolv::EntryCount dirCount = 0, fileCount = 0;
  tolv::EntryList entries;
};

inline TimedLoadResult TimedLoad(const std::filesystem::path& root, const std::string& dirName) {
  std::ostringstream screens, log;
  tolv::HeadlessBackend backend({}, screens, log);
  tolv::Console console(backend);
  tolv::platform::HostDos host({tolv::platform::DriveMapping{'C', root, false}});
  host.SelectDrive('C');
  tolv::DosServices dos(host);
  tolv::OutputActivity activity;
  tolv::platform::Interpreter interpreter(host, activity);
  auto printer = tolv::platform::MakePrinter((root / "LPT1.PRN").string());
  tolv::ProgramState state(tolv::Platform{console, dos, interpreter, *printer, activity});
  // For dirName "BIG" this yields C:\BIG\*.*, built before the clock starts.
  std::string spec = "C:\\" + dirName + "\\*.*";
  TimedLoadResult result;
  const auto t0 = std::chrono::steady_clock::now();
  tolv::LoadDirectory(state, dos.LastDrive(), spec, result.dirCount, result.fileCount);
  const auto t1 = std::chrono::steady_clock::now();
  result.seconds = std::chrono::duration<double>(t1 - t0).count();
  result.errorCode = state.errorCode;
  // Moved out after the clock has stopped, since the state is local and its list would be
  // destroyed on return.
  result.entries = std::move(state.entryList);
  return result;
}
