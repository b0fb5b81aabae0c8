// Finds text a widget tree shows cut off: each visible widget is painted on its own into a
// device that records every run of text drawn and where, and a run is clipped when it reaches
// past the clip its painter set (a label's or button's box), past the widget's own box, or past
// what its parents show of the widget. Text a widget elides ("…") or wraps fits and is not
// reported; a button's label is, since an action must be read whole. Tab bars report tabs
// cut at their end. Text that scrolls out of a scroll area's view is not clipped.
//
// UI thread only.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QTabBar>
#include <QTextItem>
#include <QWidget>
#include <vector>

namespace tovrin::testing {

struct ClippedText {
  QString widget;  // class and object name
  QString text;    // the run of text as drawn
  QString why;
};

namespace clipped_text_detail {

struct DrawnText {
  QString text;
  QRectF box;      // in the widget's coordinates
  QRectF allowed;  // the painter's clip there, within the device, in the widget's coordinates
};

class TextRecordingEngine final : public QPaintEngine {
 public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  std::vector<DrawnText> drawn;
  QRectF deviceRect;

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}

  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    const QString text = item.text();
    if (text.trimmed().isEmpty()) return;
    QPainter* drawing = painter();
    const QTransform toDevice = drawing->combinedTransform();
    // The run's extent: its advance across, its glyphs' ink up and down (a fallback font's
    // ascent, such as a CJK face's, reaches higher than its ink and than the box around it).
    const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(text);
    const QRectF box(origin.x(), origin.y() + ink.top(), item.width(), ink.height());
    DrawnText run{text, toDevice.mapRect(box), deviceRect};
    if (drawing->hasClipping()) run.allowed = run.allowed.intersected(toDevice.mapRect(drawing->clipBoundingRect()));
    drawn.push_back(run);
  }
};

// Subpixel positioning: a run may reach a pixel past its box's edge.
constexpr qreal kSlack = 1.0;

inline bool reachesPast(qreal start, qreal end, qreal allowedStart, qreal allowedEnd) {
  return start < allowedStart - kSlack || end > allowedEnd + kSlack;
}

class TextRecordingDevice final : public QPaintDevice {
 public:
  explicit TextRecordingDevice(QSize size) : size_(size) { engine_.deviceRect = QRectF(QPointF(0, 0), size); }

  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<DrawnText>& drawn() { return engine_.drawn; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
      case PdmWidthMM:
        return size_.width() * 254 / 960;
      case PdmHeightMM:
        return size_.height() * 254 / 960;
      default:
        return 0;
    }
  }

 private:
  QSize size_;
  mutable TextRecordingEngine engine_;
};

inline QString describe(const QWidget* widget) {
  const QString name = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) +
         (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

// The part of `widget` its parents let be seen, in its own coordinates; a scroll area's view
// ends the walk, as what lies beyond it is scrolled away, not cut.
inline QRect shownPart(const QWidget* widget) {
  QRect shown = widget->rect();
  const QWidget* child = widget;
  for (const QWidget* parent = widget->parentWidget(); parent && !child->isWindow();
       child = parent, parent = parent->parentWidget()) {
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        area && area->viewport() == parent) {
      break;
    }
    shown = shown.intersected(parent->rect().translated(-widget->mapTo(parent, QPoint(0, 0))));
  }
  return shown;
}

inline QString withoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

inline void inspectTabs(const QTabBar* bar, std::vector<ClippedText>& found) {
  for (int index = 0; index < bar->count(); ++index) {
    if (!bar->isTabVisible(index) || bar->rect().contains(bar->tabRect(index))) continue;
    found.push_back({describe(bar), bar->tabText(index), QStringLiteral("tab cut at the bar's end")});
  }
}

// A scroll area's view cuts what scrolls past its edges: lines half scrolled out at the top
// or bottom, and in a view that scrolls sideways, at the sides.
struct ScrollFreedom {
  bool vertical = false;
  bool horizontal = false;
};

inline ScrollFreedom scrollFreedom(const QWidget* widget) {
  auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
  if (!area || area->viewport() != widget) return {};
  return {true, area->horizontalScrollBar()->maximum() > 0};
}

inline void inspect(QWidget* widget, std::vector<ClippedText>& found) {
  const QRect shown = shownPart(widget);
  const ScrollFreedom scrolls = scrollFreedom(widget);
  if (shown.isEmpty()) return;
  TextRecordingDevice device(widget->size());
  widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  const auto* button = qobject_cast<const QAbstractButton*>(widget);
  const QString label = button ? withoutMnemonic(button->text()) : QString();
  const QChar ellipsis(0x2026);
  for (const DrawnText& run : device.drawn()) {
    const QRectF allowed = run.allowed.intersected(QRectF(shown));
    // A run wholly outside what is shown is scrolled or slid away, not cut.
    if (!allowed.intersects(run.box)) continue;
    const bool cutAcross =
        !scrolls.horizontal && reachesPast(run.box.left(), run.box.right(), allowed.left(), allowed.right());
    const bool cutDown =
        !scrolls.vertical && reachesPast(run.box.top(), run.box.bottom(), allowed.top(), allowed.bottom());
    if (cutAcross || cutDown) {
      const auto where = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
      };
      found.push_back({describe(widget), run.text,
                       QStringLiteral("drawn at %1 past its box %2").arg(where(run.box), where(allowed))});
    } else if (!label.isEmpty() && run.text.endsWith(ellipsis) && !label.endsWith(ellipsis)) {
      found.push_back({describe(widget), run.text, QStringLiteral("button label elided")});
    }
  }
  if (auto* bar = qobject_cast<const QTabBar*>(widget)) inspectTabs(bar, found);
}

}  // namespace clipped_text_detail

// Every clipped run of text in the visible widgets under `root` (`root` included).
inline std::vector<ClippedText> findClippedText(QWidget* root) {
  std::vector<ClippedText> found;
  std::vector<QWidget*> widgets{root};
  const auto children = root->findChildren<QWidget*>();
  widgets.insert(widgets.end(), children.begin(), children.end());
  for (QWidget* widget : widgets) {
    if (widget->isVisibleTo(root) || widget == root) clipped_text_detail::inspect(widget, found);
  }
  return found;
}

}  // namespace tovrin::testing
