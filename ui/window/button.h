// SPDX-FileCopyrightText: 2026 The Quorvane Calculator authors
// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>
#include <string>

namespace calc {

/// A calculator button that shows only its image and carries the identifier a click hands
/// to the engine.
///
/// Empty caption, no fill, no border and no hover effect; while pressed, a faint rounded
/// plate lies under the image. It draws itself, so no style sheet has to be parsed and
/// matched for it. It takes no keyboard focus, so Space or Return never clicks it behind
/// the engine's back. Its accessible name is its help text. Its preferred and its smallest
/// size are both the icon size, since nothing lies around the image.
class Button : public QPushButton {
  public:
    /// `identifier` is a button identifier, such as "7", "÷" or "AC"; `image` comes already
    /// scaled (`load_button_image`), and its device-independent size is the icon size.
    Button(std::string identifier, const QPixmap& image, const QString& accessible_name,
           QWidget* parent);

    const std::string& identifier() const { return id; }

    QSize sizeHint() const override;

    QSize minimumSizeHint() const override;

  protected:
    /// Draws the plate while pressed, then the image in the middle.
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string id;
    QPixmap image;
};

/// Loads a button image and scales it to a square of `size` device-independent pixels for
/// screens of the given pixel density (smooth filtering, edge rounded to whole pixels).
/// Safe to call on any thread. Requires `size` > 0 and `device_pixel_ratio` (device pixels
/// per device-independent pixel) > 0.
/// @return the scaled image, premultiplied ARGB, with its device pixel ratio set
/// @throws StartupError when the file is missing, is no regular file, is larger than
///         MAX_IMAGE_FILE_BYTES, is more than MAX_IMAGE_EDGE pixels wide or high, or is not
///         a readable PNG image (see `read_image_file`); the message names the file
QImage load_button_image(const std::filesystem::path& file, double size, qreal device_pixel_ratio);

}  // namespace calc
