#pragma once
// The program's failure numbering: the codes that the file services record,
// that the error trap shows after " DOS ERROR #", and that the main loop
// tests. Each value is the number shown.
namespace tolv {

enum class DosError : int {
  None = 0,
  IllegalFunctionCall = 5,  // an invalid argument to a screen or text operation
  OutOfMemory = 7,
  DeviceFault = 25,  // the printer cannot be written
  OutOfPaper = 27,
  BadHandle = 52,
  FileNotFound = 53,  // also: no more files
  BadFileMode = 54,
  DeviceIoError = 57,
  UnknownUnit = 58,
  DiskFull = 61,       // also: a write that stored fewer bytes than asked
  InputPastEnd = 62,   // also: a data error
  BadFileName = 64,    // a name that is empty or too long
  DirectoryFull = 67,  // also: too many files for the program's own statements
  DeviceUnavailable = 68,
  WriteProtected = 70,
  DriveNotReady = 71,
  MediaError = 72,
  WriteFault = 73,
  NotSameDevice = 74,
  AccessDenied = 75,
  PathNotFound = 76,
  InvalidDrive = 77,
  TooManyOpenFiles = 78,
  EmptyDriveText = 82,
  BufferTooShort = 83,
  ReadFault = 85,
  GeneralFailure = 86,
  ReadOnlyExists = 87,  // also: a sharing violation
  Unknown = 127,
};

// The number shown for the code.
constexpr int ErrorNumber(DosError code) { return static_cast<int>(code); }

}  // namespace tolv
