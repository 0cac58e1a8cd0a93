// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <future>
#include <memory>
#include <vector>

#include "engine/key_events.h"
#include "engine/observable_text.h"
#include "settings/settings.h"
#include "ui/window/buttons_config.h"
#include "ui/window/tooltip.h"
#include "ui/window/window_metrics.h"

class QFrame;
class QImage;

namespace calc {

class DisplayField;

/// The calculator's main window: a read-only display line above a grid of the image
/// buttons of BUTTONS_CONFIG, in a fixed-size dark window whose width comes from the
/// settings file.
///
/// The window owns the display text, the engine around it, the widgets and one tooltip per
/// button. A click hands the button's identifier to the engine's `on_button`; a key press
/// anywhere in the window reaches the engine's `on_key` once, whichever widget has the
/// focus, and then goes on to that widget (so the display's text can still be selected
/// and copied). Start-up touches the file system; nothing is written afterwards.
class App : public QMainWindow {
    Q_OBJECT

  public:
    /// Builds the window for the program's own files, found from the running executable's
    /// location (`base_dir()`); the window is not shown yet.
    /// @throws StartupError when the program's files cannot be found, the settings folder or
    ///         a new settings file cannot be written, no home directory is known, or a button
    ///         image is missing or unreadable
    App();
    /// Builds the window with its images in `base_dir`/assets (and, on Windows, its
    /// settings file in `base_dir`).
    /// @throws StartupError as App()
    explicit App(std::filesystem::path base_dir);
    /// Stops forwarding keys, then destroys the tooltips before the buttons they serve.
    ~App() override;

  private:
    /// The path of the settings file; creates the settings folder with its parents.
    /// @return the settings folder joined with "setup.ini"
    /// @throws StartupError when no home directory is known or the folder cannot be created
    std::filesystem::path get_config_path() const;
    /// Sets `window_w` from the settings file at `config_file` (creating the file with the
    /// default width when nothing exists there) and `window_h` = window_w x ASPECT_RATIO,
    /// truncated.
    /// @throws StartupError when a new settings file cannot be written
    void load_config();
    /// Scales the window down, shape and layout kept, when it would not fit the primary
    /// screen's available area with its frame: `window_w` and `window_h` become the largest
    /// size that fits (`metrics::fitted_width`). The settings file is not touched.
    void fit_to_screen();
    /// Titles the window "Calculator", fixes its size at window_w x window_h (a resize from
    /// outside is undone) and lays out its one-column grid: the display area at its
    /// natural height, the buttons below it.
    void setup_window();
    /// Creates the display field bound to `display_var`: read-only, right-aligned, in
    /// "Arial" (or its stand-in) at `display_font_size` pixels; the engine's messages are
    /// condensed where needed to fit whole.
    void create_display();
    /// Creates the buttons of `BUTTONS_CONFIG` with their tooltips.
    /// @throws StartupError when a button image is missing or unreadable
    void create_buttons();
    /// Sends every key press in the window to the engine's `on_key`, once.
    void bind_keys();
    /// Starts reading and scaling the button images on a worker thread, so that the
    /// decoding overlaps with building the window.
    void start_loading_images();

    const std::filesystem::path BASE_DIR;
    const std::filesystem::path ASSETS_DIR;

    std::filesystem::path config_file;
    int window_w = 0;
    int window_h = 0;
    double button_size = 0.0;
    int display_font_size = 0;
    ObservableText display_var;
    ButtonPress btnPress;
    // The scaled images of BUTTONS_CONFIG, in table order, while they are being loaded.
    std::future<std::vector<QImage>> button_images;

    QFrame* display_frame = nullptr;
    DisplayField* display = nullptr;
    QFrame* button_frame = nullptr;
    // Declared before the tooltips, which tell it when their pop-ups close.
    TooltipGroup tooltip_group;
    std::vector<std::unique_ptr<Tooltip>> tooltips;
    // Declared after the engine, so it stops forwarding keys before the engine goes.
    std::unique_ptr<QObject> key_forwarder;
};

}  // namespace calc
