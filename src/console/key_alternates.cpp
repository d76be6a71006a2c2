/*
 * Swaps a fixed set of scan codes and passes others through; texts that are not extended keys,
 * mouse reports included, come back unchanged.
 */
#include "console/key_alternates.h"

namespace tolv {

int AlternateScanCode(int scanCode) {
  // Both ranges run in step: 123 gives 59 + 3 = 62, F4.
  if (scanCode >= scan::Alt1 && scanCode <= scan::Alt0) return scan::F1 + (scanCode - scan::Alt1);
  if (scanCode == scan::AltMinus) return scan::F11;
  if (scanCode == scan::AltEquals) return scan::F12;
  if (scanCode == scan::AltD) return scan::AltF4;
  if (scanCode == scan::AltX) return scan::CtrlF4;
  if (scanCode == scan::AltR) return scan::ShiftF4;
  if (scanCode == scan::AltL) return scan::ShiftF5;
  return scanCode;
}

KeyText WithAlternates(KeyText key) {
  if (!IsExtended(key)) return key;
  return ExtendedKey(AlternateScanCode(ScanCodeOf(key)));
}

}  // namespace tolv
