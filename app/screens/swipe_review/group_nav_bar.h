// Under the card on narrow windows, for a grouped photo: the previous-group arrow, a filmstrip
// of the current group's photos and the next-group arrow (an empty 40-px space where there is
// no other group), and below them "Group 2 of 7" with the ↑ ↓ key hints when the tab has more
// than one group.
//
// The strip reads the film (marks, reveal) it is given; the page sets the group and calls
// refresh after every change. UI thread only.
#pragma once

#include <QWidget>
#include <vector>

#include "bridge/records.h"
#include "screens/swipe_review/reel_film.h"

namespace tovrin::app {

class IconButton;
class ImageLoader;
class Keycap;
class SwipeFilmstrip;
class TextLabel;

class GroupNavBar final : public QWidget {
  Q_OBJECT

 public:
  GroupNavBar(const ReelFilm& film, ImageLoader& loader, QWidget* parent = nullptr);

  // The current group: its photos from reel position `firstPosition`, the current one's index
  // among them, its ordinal (from 1) among `groupCount`, and whether the arrows lead anywhere.
  void setGroup(std::vector<bridge::PhotoDto> photos, int firstPosition, int current, int ordinal, int groupCount,
                bool hasPrevious, bool hasNext);
  void refresh();
  void retranslate();

  SwipeFilmstrip* filmstrip() const { return strip_; }

 signals:
  void previousGroup();
  void nextGroup();
  // A frame was chosen: its index in the group.
  void chosen(int indexInGroup);

 private:
  QWidget* arrowSlot(IconButton* arrow);

  IconButton* previous_;
  IconButton* next_;
  SwipeFilmstrip* strip_;
  TextLabel* position_;
  QWidget* keyHints_;
  int ordinal_ = 0;
  int groupCount_ = 0;
};

}  // namespace tovrin::app
