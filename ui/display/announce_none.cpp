// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/display/announce.h"

namespace calc {

// Qt before 6.8 has no announcement event: the text events alone tell of the change.
void announce(QWidget&, const QString&) {}

}  // namespace calc
