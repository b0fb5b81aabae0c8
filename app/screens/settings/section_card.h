// The cards the settings screen groups its rows in: a flat card in the low surface container
// with rounded corners (16), optionally headed by an icon in the primary colour and a title in
// the medium title style; and the collapsible kind, whose header opens and closes its rows
// (closed at first). Rows are added to `body()`.
#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tovrin::app {

class ExpandableTile;

class SectionCard final : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { plain, collapsible };

  // An empty `title` (with an empty `iconName`) gives a card without header.
  SectionCard(Kind kind, const QString& iconName, const QString& title, QWidget* parent = nullptr);

  // The column the rows go into.
  QVBoxLayout* body() const { return body_; }
  // The collapsible card's header tile; null for a plain card.
  ExpandableTile* tile() const { return tile_; }

 private:
  QVBoxLayout* body_ = nullptr;
  ExpandableTile* tile_ = nullptr;
};

}  // namespace tovrin::app
