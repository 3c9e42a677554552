// Deferred text of the slots' edit controls (see deferred_edit_text.h).
#include "screen/deferred_edit_text.h"

#include "screen/screen.h"

namespace {

// The item whose text a slot's edit control is still to take.
struct DeferredText {
  int item = -1;
};
DeferredText g_deferred[kWindowSlotCount];

bool InRange(int slot) { return slot >= 0 && slot < kWindowSlotCount; }

}  // namespace

void DeferEditText(int slot, int item) {
  if (InRange(slot)) g_deferred[slot].item = item;
}

void ForgetDeferredEditText(int slot) {
  if (InRange(slot)) g_deferred[slot].item = -1;
}

void ShowDeferredEditText(int slot) {
  if (!InRange(slot) || g_deferred[slot].item < 0) return;
  const int item = g_deferred[slot].item;
  g_deferred[slot].item = -1;  // before the control's own messages come back here
  const HWND edit = Slot(slot).editControl;
  if (edit && item == g_screen.currentItem && item < g_screenItems.totalCount) {
    SetWindowTextA(edit, Item(item).displayText.c_str());
  }
}
