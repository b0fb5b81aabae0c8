// What the home screen's title-bar logo and its welcome scene share: whether the scene may
// play by itself once, whether the logo is hidden (while the scene plays, until the flying
// logo lands in it), how often the logo has been landed in, and the scene's replay.
//
// One per home screen; owned by it. UI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace tovrin::app {

class WelcomeAnimation;

class ScanWelcomeController : public QObject {
  Q_OBJECT

 public:
  // `autoplay`: the scene plays by itself when it is first built. The logo starts hidden then.
  explicit ScanWelcomeController(bool autoplay, QObject* parent = nullptr);

  // Whether the scene plays by itself at this launch: the welcome state has loaded, no scan
  // has completed yet, and animations are on.
  static bool autoplayFor(const WelcomeAnimation& state, bool animationsEnabled);

  // The autoplay flag, handed out once: later calls answer false.
  bool takeAutoplay();

  // Asks the scene to play again; nothing when no scene is listening.
  void replay();

  // The scene that answers `replay`; `owner` clears it again (a handler of another owner
  // stays). The handler is forgotten when its owner is destroyed.
  void setReplayHandler(QObject* owner, std::function<void()> handler);
  void clearReplayHandler(QObject* owner);

  bool logoHidden() const { return logoHidden_; }
  int landingCount() const { return landingCount_; }

  // Hides or shows the title-bar logo; `changed` only when the value changes.
  void setLogoHidden(bool hidden);
  // The flying logo has arrived: shows the logo and counts the landing.
  void landed();

 signals:
  // The logo's visibility or the landing count changed.
  void changed();

 private:
  bool autoplay_;
  bool logoHidden_;
  int landingCount_ = 0;
  QPointer<QObject> replayOwner_;
  std::function<void()> replayHandler_;
};

}  // namespace tovrin::app
