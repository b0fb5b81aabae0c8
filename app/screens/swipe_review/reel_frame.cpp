/*
 * Paints one photo's frame from the photo, state and viewing text its owner sets. For a new photo
 * setPhoto() comes before setState(), since it raises the flag that keeps the change from
 * blending. reelFrameLook() turns the state into colours and sizes, and a running blend mixes the
 * former border and raise into the new ones at paint time. Thumbnails are asked for while the
 * frame is visible and given up when it hides; a loaded one brings a repaint, which fetches it
 * from the loader.
 */
#include "screens/swipe_review/reel_frame.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "theme/icon_font.h"
#include "theme/motion_preference.h"
#include "theme/type_scale.h"
#include "widgets/review_grid/image_loader.h"

namespace tovrin::app {

namespace {

constexpr qreal kBorderRadius = 5;
constexpr qreal kInnerRadius = 3;
constexpr int kBadgeSize = 18;
constexpr int kBadgeIconSize = 13;
constexpr int kBadgeInset = 3;
constexpr int kBlendMs = 150;

QColor mix(const QColor& from, const QColor& to, qreal t) {
  return QColor::fromRgbF(
      from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
      from.blueF() + (to.blueF() - from.blueF()) * t, from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

QFont viewingFont() {
  QFont font = textFont(TextStyle::labelSmall);
  font.setPixelSize(10);  // 10.5 in the design; Qt's pixel sizes are whole
  font.setWeight(QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return font;
}

// The white check or cross of a mark's badge at full size, made once per pixel ratio.
const QPixmap& markPixmap(bool keep, qreal ratio) {
  // The returned reference points into this hash, where a later insertion can move the pixmaps, so
  // a caller should use it before asking for another.
  static QHash<std::pair<bool, qreal>, QPixmap> made;
  QPixmap& mark = made[{keep, ratio}];
  if (mark.isNull()) mark = iconPixmap(keep ? u"check" : u"close", kBadgeIconSize, Qt::white, ratio);
  return mark;
}

// The picture scaled to cover `box`, centred.
QRectF coverSource(const QSize& image, const QSizeF& box) {
  // The larger of the two scales leaves no gap: a 240 x 180 image in a 100 x 100 box takes 0.556
  // from the height, so 180 x 180 source pixels show, starting at x = 30. An empty image would
  // divide by zero; paintEvent() tests isNull() first.
  const qreal scale = std::max(box.width() / image.width(), box.height() / image.height());
  const QSizeF shown(box.width() / scale, box.height() / scale);
  return {QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown};
}

}  // namespace

ReelFrame::ReelFrame(ImageLoader& loader, QWidget* parent)
    : QWidget(parent), loader_(loader), blend_(new QVariantAnimation(this)) {
  setCursor(Qt::PointingHandCursor);
  blend_->setStartValue(0.0);
  blend_->setEndValue(1.0);
  connect(blend_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
  connect(blend_, &QAbstractAnimation::finished, this, [this] { former_.reset(); });
  setAccessibleName(QStringLiteral("button"));
  connect(&loader_, &ImageLoader::loaded, this, &ReelFrame::onLoaded);
}

ImageKey ReelFrame::thumbnailKey(const bridge::PhotoDto& photo) {
  const std::string& file = photo.thumbnailPath ? *photo.thumbnailPath : photo.path;
  return {QString::fromStdString(file), kThumbnailWidth};
}

void ReelFrame::setPhoto(const bridge::PhotoDto& photo, int position) {
  const bool changed =
      photo.id != photo_.id || photo.thumbnailPath != photo_.thumbnailPath || photo.path != photo_.path;
  photo_ = photo;
  position_ = position;
  // Stays set over several calls until setState() takes a differing state, so setting the same
  // photo again does not lose it.
  photoChanged_ = photoChanged_ || changed;
  setObjectName(QStringLiteral("swipe.frame.%1").arg(position));
  if (changed && isVisible()) loader_.want(this, {thumbnailKey(photo_)});
  update();
}

void ReelFrame::setState(const ReelFrameState& state) {
  // A reveal sets every frame on every tick; those that do not turn now stay as painted.
  if (state == state_) return;
  const ReelFrameLook before = reelFrameLook(state_);
  const ReelFrameLook after = reelFrameLook(state);
  const bool changes = before.borderColour != after.borderColour || before.raise != after.raise;
  // A reveal paints its own progress; another photo in this frame starts from rest.
  const int duration = MotionPreference::instance().duration(kBlendMs);
  const bool samePhoto = !photoChanged_;
  photoChanged_ = false;
  if (changes && !state.revealed && samePhoto && isVisible() && duration > 0) {
    // Starts from what is painted at this moment, so a blend cut short by a new state goes on
    // without a jump. It must be read before the restart, which sets the blend's value back to 0.
    // The raise is a whole number here: 1.3 becomes 1.
    former_ = ReelFrameLook{before.shownDecision, before.frameColour, shownBorder(before), before.borderWidth,
                            static_cast<int>(std::lround(shownRaise(before)))};
    blend_->stop();
    blend_->setDuration(duration);
    blend_->start();
  } else if (changes) {
    // Stopping before the end does not emit finished, so the former look is dropped by hand.
    blend_->stop();
    former_.reset();
  }
  state_ = state;
  update();
}

QColor ReelFrame::shownBorder(const ReelFrameLook& look) const {
  if (!former_) return look.borderColour;
  return mix(former_->borderColour, look.borderColour, blend_->currentValue().toReal());
}

qreal ReelFrame::shownRaise(const ReelFrameLook& look) const {
  if (!former_) return look.raise;
  return former_->raise + (look.raise - former_->raise) * blend_->currentValue().toReal();
}

void ReelFrame::setViewingText(const QString& text) {
  viewingText_ = text;
  update();
}

void ReelFrame::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  loader_.want(this, {thumbnailKey(photo_)});
}

void ReelFrame::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  loader_.forget(this);
}

// The second argument is ignored: paintEvent() asks the loader itself and falls back to a plain
// box.
void ReelFrame::onLoaded(const ImageKey& key, bool) {
  if (key == thumbnailKey(photo_)) update();
}

const QPixmap& ReelFrame::coveredThumbnail(const QImage& thumbnail, const QSizeF& box) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (box * ratio).toSize();
  // The pixel ratio counts too, as the window can move to another screen: a box of 90 x 60 at
  // ratio 1.5 needs 135 x 90 pixels.
  if (coveredFrom_ != thumbnail.cacheKey() || covered_.size() != pixels || covered_.devicePixelRatio() != ratio) {
    const QImage part = thumbnail.copy(coverSource(thumbnail.size(), box).toRect());
    covered_ = QPixmap::fromImage(part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    covered_.setDevicePixelRatio(ratio);
    coveredFrom_ = thumbnail.cacheKey();
  }
  return covered_;
}

void ReelFrame::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the frame chooses nothing, so a press can be taken back by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit chosen(position_);
}

void ReelFrame::paintEvent(QPaintEvent*) {
  const ReelFrameLook look = reelFrameLook(state_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setOpacity(look.opacity);

  // The current frame stands a little higher: the box moves up inside the widget's room.
  const qreal raise = shownRaise(look);
  const QColor border = shownBorder(look);
  // The height stays the widget's less 2: at raise 0 the free strip is above the box, at raise 2
  // below it.
  const QRectF box = QRectF(rect()).adjusted(0, kRaiseRoom - raise, 0, -raise);
  const QRectF inner = box.adjusted(look.borderWidth, look.borderWidth, -look.borderWidth, -look.borderWidth);
  QPainterPath clip;
  clip.addRoundedRect(inner, kInnerRadius, kInnerRadius);
  // The rounded clip holds for the picture and the delete layer; restore() lifts it before the
  // border, which lies outside `inner`.
  painter.save();
  painter.setClipPath(clip);
  const std::optional<QImage> thumbnail = loader_.image(thumbnailKey(photo_));
  if (thumbnail && !thumbnail->isNull()) {
    painter.drawPixmap(inner.topLeft(), coveredThumbnail(*thumbnail, inner.size()));
  } else {
    painter.fillRect(inner, reel_colors::sprocket());
  }
  if (look.deleteLayerAlpha > 0) {
    QColor layer = look.frameColour;
    layer.setAlpha(look.deleteLayerAlpha);
    painter.fillRect(inner, layer);
  }
  painter.restore();

  if (border.alpha() > 0) {
    painter.setPen(QPen(border, look.borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen draws to both sides of its line, so moving the line half its width inwards keeps the
    // border within the box.
    const qreal half = look.borderWidth / 2.0;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), kBorderRadius, kBorderRadius);
  }

  if (look.badgeScale > 0 && look.shownDecision) {
    const qreal side = kBadgeSize * look.badgeScale;
    // Adding the border's width back puts the centre 12 px (3 + 9) from the box's right and bottom
    // edges at either width, so the badge does not shift when the border widens.
    const QPointF centre(inner.right() - kBadgeInset - kBadgeSize / 2.0 + look.borderWidth,
                         inner.bottom() - kBadgeInset - kBadgeSize / 2.0 + look.borderWidth);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.frameColour);
    painter.drawEllipse(centre, side / 2, side / 2);
    // The mark drawn once at its full size and scaled with the badge: no glyph at a new size
    // on every tick of a reveal.
    const QPixmap& mark = markPixmap(*look.shownDecision == PhotoAction::keep, devicePixelRatioF());
    const qreal iconSide = kBadgeIconSize * look.badgeScale;
    painter.drawPixmap(QRectF(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide), mark,
                       QRectF(mark.rect()));
  }

  if (look.showsViewing && !viewingText_.isEmpty()) {
    const QFont font = viewingFont();
    const QFontMetrics metrics(font);
    const QRectF pill(inner.left() + 4, inner.top() + 4, textAdvance(font, viewingText_) + 14, metrics.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    painter.setFont(font);
    painter.setPen(reel_colors::viewingText());
    painter.drawText(pill, Qt::AlignCenter, viewingText_);
  }
}

}  // namespace tovrin::app
