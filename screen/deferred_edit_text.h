// The focused field's edit control told its new value late. Under Wine,
// setting an edit control's text costs more than filling a whole list page,
// so a window that changes the focused field's value many times before it
// is seen (the list paging) defers it: the control takes the value when its
// window paints, or before it handles any message itself (a key, a click,
// reading its text), so nothing ever meets the old text.
#pragma once

// The focused `item` of `slot` has a new display text for its edit control.
void DeferEditText(int slot, int item);
// Sets a deferred text now (nothing when none is deferred or the focus has
// moved from its item).
void ShowDeferredEditText(int slot);
// The focus moved: the control takes the new field's text itself.
void ForgetDeferredEditText(int slot);
