// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#include "ui/window_system_plugin.h"

namespace calc {

// Qt reports a plugin that does not load with its fatal message alone, which ends
// start-up through the program's handler.
void load_window_system_plugin() {}

}  // namespace calc
