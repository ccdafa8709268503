#pragma once

#include <QString>

// Posts a toast, held back while a pop-up is open (the notice list is one): a
// toast takes the focus and would close it, and the list's close ends the
// user's visit to the notices.
void PostToastAfterPopup(const QString& text);
