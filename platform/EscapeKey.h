#pragma once

class QAbstractButton;
class QDialog;

namespace platform {

// What Escape does in a dialog. With a cancel button named, Escape presses it as a click would (a disabled or
// hidden button is not pressed); with none, Escape does nothing. Qt's own Escape rejects every dialog, so a
// window whose only ways out roll, choose or apply would close with nothing done or its work thrown away.
// Closing by the window frame is left to the dialog. Message boxes and file dialogs keep Qt's own Escape.
// Naming again replaces the button named before.
void SetCancelButton(QDialog& dialog, QAbstractButton* cancel);

}  // namespace platform
