// Beside the card on wide or short windows, for a grouped photo: a 300-px panel with
// "Group 2 of 7", the group's photos as a two-column grid of frames on dark film (the current
// one marked "Viewing", the others dimmed; a click chooses one), and the buttons to the
// previous and next group ("Group 1", "Group 3") with their ↑ ↓ key hints. Named
// "swipe.groupPanel".
//
// The frames read the film (marks, reveal) they are given; the page sets the group and calls
// refresh after every change. UI thread only.
#pragma once

#include <QFrame>
#include <optional>
#include <vector>

#include "bridge/records.h"
#include "screens/swipe_review/reel_film.h"

class QGridLayout;
class QScrollArea;

namespace tovrin::app {

class ImageLoader;
class KitButton;
class ReelFrame;
class TextLabel;

class GroupPanel final : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kWidth = 300;

  GroupPanel(const ReelFilm& film, ImageLoader& loader, QWidget* parent = nullptr);

  // The current group: its photos from reel position `firstPosition`, the current one's index
  // among them, its ordinal among `groupCount`, and the ordinals the group buttons lead to.
  void setGroup(std::vector<bridge::PhotoDto> photos, int firstPosition, int current, int ordinal, int groupCount,
                std::optional<int> previousOrdinal, std::optional<int> nextOrdinal);
  void refresh();
  void retranslate();

  const std::vector<ReelFrame*>& frames() const { return frames_; }

 signals:
  void previousGroup();
  void nextGroup();
  void chosen(int indexInGroup);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void layFrames();

  const ReelFilm& film_;
  ImageLoader& loader_;
  std::vector<bridge::PhotoDto> photos_;
  int firstPosition_ = 0;
  int current_ = 0;
  int ordinal_ = 0;
  int groupCount_ = 0;
  std::optional<int> previousOrdinal_;
  std::optional<int> nextOrdinal_;
  TextLabel* title_;
  QScrollArea* scroll_;
  QWidget* grid_;
  QGridLayout* gridLayout_;
  std::vector<ReelFrame*> frames_;
  KitButton* previous_;
  KitButton* next_;
  QWidget* previousSide_;
  QWidget* nextSide_;
};

}  // namespace tovrin::app
