// A page that stands where a screen will stand until that screen is built: the screen's
// heading from the current catalogue (read again whenever the language changes) and a note
// naming the screen. objectName: "placeholder:" followed by the screen's name.
#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>
#include <string_view>

#include "l10n/app_localizations.h"

namespace tovrin::app {

class PlaceholderPage final : public QWidget {
  Q_OBJECT

 public:
  // Picks the heading out of a catalogue.
  using Heading = std::function<std::string_view(const AppLocalizations&)>;

  // `screen`: the screen's name as the note shows it ("home", "settings", "about").
  PlaceholderPage(const QString& screen, Heading heading, QWidget* parent = nullptr);

  QString headingText() const { return heading_->text(); }

 private:
  void retranslate();

  Heading headingOf_;
  QLabel* heading_ = nullptr;
};

}  // namespace tovrin::app
