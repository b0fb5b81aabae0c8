// The top of a notice card or banner: an icon in the primary colour at the top left, beside a
// title and a wrapped body text under it; and the row of its text buttons at the right end.
//
//   NoticeRow top = makeNoticeRow(u"info_outline", title, body, {20, 12, 4});
//   column->addLayout(top.layout);
//   column->addLayout(makeTrailingButtonRow({turnOff, ok}));
#pragma once

#include <QHBoxLayout>
#include <QStringView>
#include <initializer_list>

namespace tovrin::app {

class TextLabel;

struct NoticeRowLook {
  int iconSize = 24;
  int iconGap = 16;  // between the icon and the texts
  int textGap = 4;   // between the title and the body
};

struct NoticeRow {
  QHBoxLayout* layout = nullptr;  // owned by whoever adds it
  TextLabel* body = nullptr;      // the wrapped body text
};

NoticeRow makeNoticeRow(QStringView iconName, const QString& title, const QString& body, NoticeRowLook look);

// The buttons in order, pushed to the right end of the row.
QHBoxLayout* makeTrailingButtonRow(std::initializer_list<QWidget*> buttons);

}  // namespace tovrin::app
