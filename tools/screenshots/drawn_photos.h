// Small photos the screenshot states draw for themselves under the renderer's temporary home,
// so that the screens show real pictures decoded by their real loaders: a few subjects, each
// in colours of its own picked by a number, and a wait for the decoding before the grab.
// The same subject, number and size always give the same pixels.
//
// UI thread only (the waits run the event loop).
#pragma once

#include <QDir>
#include <QSize>
#include <QString>
#include <functional>

class QWidget;

namespace tovrin::tools {

enum class PhotoSubject {
  hills,       // a sky, a hill and a sun
  beach,       // sea, sand and a parasol
  city,        // towers against the sky, lit windows
  flowers,     // blossoms on a meadow
  portrait,    // a head and shoulders against a wall
  screenshot,  // a phone screen: a bar, a title and rows of text
};

// `QDir::home()`'s folder `relative` (such as "Pictures/Summer"), made when missing.
QDir homeFolder(const QString& relative);

// What a drawn photo shows.
struct PhotoLook {
  PhotoSubject subject = PhotoSubject::hills;
  int variant = 0;       // picks the colours (and the layout of some subjects)
  int take = 0;          // shots of one scene moments apart: the frame moves a little each take
  bool blurred = false;  // out of focus
};

// Draws a `size` photo that looks `look` into `path` (its format from its suffix: .jpg or
// .png). Returns `path`.
QString drawPhoto(const QString& path, const PhotoLook& look, QSize size = {400, 300});

// Runs the event loop until `done` holds, 5 seconds at most: the state's pictures decoded.
void waitUntilShown(const std::function<bool()>& done);

// Waits until the review grids' image loader has decoded what the views asked for.
void waitForGridImages();

}  // namespace tovrin::tools
