// The kit's buttons: the colours of each kind, tone and state, following the theme, clicks on
// buttons, icon buttons and chips, and what a button too narrow for its label shows.
#include <QSignalSpy>
#include <QTest>

#include "kit_look.h"
#include "packages/ui_kit/button_colors.h"
#include "packages/ui_kit/chip.h"
#include "packages/ui_kit/icon_button.h"
#include "packages/ui_kit/kit_button.h"
#include "packages/ui_kit/wrap_layout.h"
#include "support/clipped_text.h"
#include "theme/accent_text_colors.h"
#include "theme/type_scale.h"

namespace tovrin::app {
namespace {

using R = ColorRole;
using testing::KitTest;

// Checks the buttons at two levels: plain colour lookups that need no window, and live widgets
// that are clicked, squeezed and painted inside the fixture's window. The colour tests pass their
// scheme in, so the current theme plays no part in them. The widget tests compare against the
// current theme, through role() or by switching appThemeMode(). Most cases sit in tables whose
// rows pair an input with its expected look, and a row's name or enum number marks it when it
// fails.
TEST(ButtonColorsTest, KindsAndTonesTakeTheirRoles) {
  const ColorScheme& light = ColorScheme::light();
  const QColor transparent(Qt::transparent);
  const QColor accent(0xFFFF5252);
  const struct {
    ButtonKind kind;
    ButtonTone tone;
    QColor container, content, outline;
  } cases[] = {
      {ButtonKind::filled, ButtonTone::primary(), light.color(R::primary), light.color(R::onPrimary), transparent},
      {ButtonKind::tonal, ButtonTone::primary(), light.color(R::secondaryContainer),
       light.color(R::onSecondaryContainer), transparent},
      // Text on the page takes the primary's text tone; the brand colour stays for fills.
      {ButtonKind::outlined, ButtonTone::primary(), transparent, primaryText(light), light.color(R::outline)},
      {ButtonKind::text, ButtonTone::primary(), transparent, primaryText(light), transparent},
      {ButtonKind::filled, ButtonTone::error(), light.color(R::error), light.color(R::onError), transparent},
      {ButtonKind::text, ButtonTone::error(), transparent, light.color(R::error), transparent},
      {ButtonKind::outlined, ButtonTone::of(accent), transparent, accent, accent},
      {ButtonKind::filled, ButtonTone::of(accent), accent, Qt::white, transparent},
  };
  for (const auto& c : cases) {
    const ButtonColors colours = buttonColors(c.kind, c.tone, true, light);
    EXPECT_EQ(colours.container, c.container) << static_cast<int>(c.kind);
    EXPECT_EQ(colours.content, c.content) << static_cast<int>(c.kind);
    EXPECT_EQ(colours.outline, c.outline) << static_cast<int>(c.kind);
  }
}

// Crosses four kinds with three tones, so twelve buttons must share one disabled look in which the
// tone no longer counts.
TEST(ButtonColorsTest, DisabledButtonsAreDimmedOnSurfaceWhateverTheirTone) {
  const ColorScheme& dark = ColorScheme::dark();
  for (const ButtonKind kind : {ButtonKind::filled, ButtonKind::tonal, ButtonKind::outlined, ButtonKind::text}) {
    for (const ButtonTone& tone : {ButtonTone::primary(), ButtonTone::error(), ButtonTone::of(Qt::red)}) {
      const ButtonColors colours = buttonColors(kind, tone, false, dark);
      // rgb() leaves out the alpha, so the base colour is compared exactly here and the opacity on
      // its own below, with a tolerance for rounding.
      EXPECT_EQ(colours.content.rgb(), dark.color(R::onSurface).rgb());
      EXPECT_NEAR(colours.content.alphaF(), 0.38, 0.01);
      // Only these two kinds have a fill to dim. For outlined and text the container must stay
      // fully transparent, so a disabled button does not gain a background.
      const bool hasContainer = kind == ButtonKind::filled || kind == ButtonKind::tonal;
      EXPECT_EQ(colours.container.alpha() > 0, hasContainer) << static_cast<int>(kind);
    }
  }
  // With both flags off there must be exactly no overlay. The second flag alone must give a
  // stronger one than the first alone.
  EXPECT_EQ(stateLayerOpacity(false, false), 0.0);
  EXPECT_GT(stateLayerOpacity(false, true), stateLayerOpacity(true, false));
}

class KitButtonsTest : public KitTest {};

TEST_F(KitButtonsTest, ButtonClicksAndFollowsTheTheme) {
  // The parent window owns the button, so the test does not delete it.
  auto* button = new KitButton(ButtonKind::filled, QStringLiteral("Review Photos"), window.get());
  button->setIconName(QStringLiteral("grid_view"));
  button->show();
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(button->sizeHint().height(), KitButton::kHeight);
  // The other button has the same label but no icon, so the extra width can only come from the
  // icon.
  EXPECT_GT(button->sizeHint().width(),
            KitButton(ButtonKind::filled, QStringLiteral("Review Photos")).sizeHint().width());
  EXPECT_EQ(button->colors().container, ColorScheme::light().color(R::primary));
  appThemeMode().setValue(ThemeMode::dark);
  // No events are processed after the switch, so the new colour must be there as soon as setValue
  // returns.
  EXPECT_EQ(button->colors().container, ColorScheme::dark().color(R::primary));
  // The painted button shows its container colour.
  EXPECT_EQ(button->grab().toImage().pixelColor(button->width() / 2, 3).rgb(),
            ColorScheme::dark().color(R::primary).rgb());

  button->setEnabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  // The spy has counted since the start of the test, so a total still at 1 means the disabled
  // button ignored the second click.
  EXPECT_EQ(clicks.count(), 1);
}

// The text runs `widget` paints, joined with spaces.
QString paintedText(QWidget* widget) {
  // Records the strings handed to the painter instead of pixels, so a test sees the label as
  // drawn, with its cuts and line breaks.
  testing::clipped_text_detail::TextRecordingDevice device(widget->size());
  // Empty flags replace the default ones, which would also draw the window background and the
  // children. Only text painted by the widget itself is recorded.
  widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  QStringList runs;
  // Trimming keeps a space at the end of a wrapped line from doubling the one that join adds.
  for (const auto& run : device.drawn()) runs << run.text.trimmed();
  return runs.join(QLatin1Char(' '));
}

// Squeezes each button below its natural width, then gives the room back, to show that both ways
// of coping are undone.
TEST_F(KitButtonsTest, ASqueezedButtonShowsItsIconAloneOrWrapsItsLabel) {
  const QString label = QStringLiteral("Papierkorb im Dateimanager öffnen");
  const struct {
    const char* name;
    ButtonKind kind;
    bool wraps;
  } cases[] = {
      {"a text button gives way to its icon", ButtonKind::text, false},
      {"a contained button gives way to its icon", ButtonKind::tonal, false},
      {"a wrapping link keeps its label", ButtonKind::text, true},
      {"a wrapping contained button keeps its label", ButtonKind::outlined, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* row = new QWidget(window.get());
    auto* layout = new WrapLayout(row, 8, 8);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* button = new KitButton(c.kind, label);
    button->setIconName(QStringLiteral("open_in_new"));
    button->setLabelWraps(c.wraps);
    layout->addWidget(button);
    // Two thirds of the natural width is too little for the label on one line: a hint of 300 gives
    // a row of 200.
    const int narrow = button->sizeHint().width() * 2 / 3;
    // The height is asked for at the narrow width, so a label that wraps gets room for its extra
    // lines.
    row->resize(narrow, layout->heightForWidth(narrow));
    row->show();
    // Lets the layout place the button before its size is read.
    QCoreApplication::processEvents();

    // The checks below mean nothing unless the button really was squeezed, so the test stops here
    // otherwise.
    ASSERT_LT(button->width(), button->sizeHint().width());
    EXPECT_EQ(button->showsIconOnly(), !c.wraps);
    // An icon-only button must paint no text at all. A wrapped one paints a run per line, and
    // simplified() evens out the spaces between them before the comparison.
    EXPECT_EQ(paintedText(button).simplified(), c.wraps ? label : QString());
    // Comparing the two booleans tests both directions: a wrapping button must grow, and an
    // icon-only one must not.
    EXPECT_EQ(button->height() > KitButton::kHeight, c.wraps);
    EXPECT_TRUE(testing::findClippedText(row).empty());
    // Given its width, a wrapping button is one line high again.
    row->resize(button->sizeHint().width(), layout->heightForWidth(button->sizeHint().width()));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->height(), KitButton::kHeight);
    EXPECT_EQ(paintedText(button), label);
    // Takes the button and layout with it, so the next case starts with none of this row's widgets
    // in the window.
    delete row;
  }
}

TEST_F(KitButtonsTest, IconButtonNamesItsActionAndTakesItsStyle) {
  auto* button = new IconButton(QStringLiteral("close"), QStringLiteral("Clear selection"), window.get());
  button->show();
  EXPECT_EQ(button->toolTip(), QStringLiteral("Clear selection"));
  EXPECT_EQ(button->sizeHint(), QSize(IconButton::kSize, IconButton::kSize));
  QSignalSpy clicks(button, &QAbstractButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);

  const struct {
    IconButton::Style style;
    std::optional<QColor> colour;
    QColor container, icon, outline;
  } cases[] = {
      {IconButton::Style::standard, std::nullopt, Qt::transparent, role(R::onSurfaceVariant), Qt::transparent},
      {IconButton::Style::standard, role(R::primary), Qt::transparent, role(R::primary), Qt::transparent},
      {IconButton::Style::filled, std::nullopt, role(R::primary), role(R::onPrimary), Qt::transparent},
      {IconButton::Style::filled, QColor(Qt::red), QColor(Qt::red), Qt::white, Qt::transparent},
      {IconButton::Style::tonal, std::nullopt, role(R::secondaryContainer), role(R::onSecondaryContainer),
       Qt::transparent},
      {IconButton::Style::outlined, std::nullopt, Qt::transparent, role(R::onSurfaceVariant), role(R::outline)},
      {IconButton::Style::outlined, QColor(Qt::red), Qt::transparent, QColor(Qt::red), QColor(Qt::red)},
  };
  // One button goes through all the rows, so each call must fully replace the last look. The tonal
  // row follows a red one with no colour of its own, and passes only if nullopt clears the red.
  for (const auto& c : cases) {
    button->setStyle(c.style);
    button->setColor(c.colour);
    EXPECT_EQ(button->containerColor(), c.container) << static_cast<int>(c.style);
    EXPECT_EQ(button->iconColor(), c.icon) << static_cast<int>(c.style);
    EXPECT_EQ(button->outlineColor(), c.outline) << static_cast<int>(c.style);
  }
  // The hint is a square of the first number; the second does not show in it.
  button->setSizes(28, 16);
  EXPECT_EQ(button->sizeHint(), QSize(28, 28));
}

TEST_F(KitButtonsTest, ChipsInformOrFilter) {
  auto* plain = new Chip(QStringLiteral("3 kept"), window.get());
  plain->setDotColor(QColor(0xFF2D7EA2));
  plain->show();
  // Mouse events pass through an informing chip to whatever lies beneath it.
  EXPECT_TRUE(plain->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(plain->isCheckable());
  EXPECT_EQ(plain->sizeHint().height(), Chip::kHeight);
  EXPECT_EQ(plain->outlineColor(), role(R::outlineVariant));

  auto* filter = new Chip(QStringLiteral("Bursts"), window.get());
  filter->setSelectable(true);
  // Moves the chip down from the first one, which also starts at the window's origin and would
  // overlap it.
  filter->move(0, 50);
  filter->show();
  QTest::mouseClick(filter, Qt::LeftButton);
  EXPECT_TRUE(filter->isChecked());
  EXPECT_EQ(filter->containerColor(), role(R::secondaryContainer));
  EXPECT_EQ(filter->contentColor(), role(R::onSecondaryContainer));
  QTest::mouseClick(filter, Qt::LeftButton);
  EXPECT_FALSE(filter->isChecked());
  // A second click must take the fill away again, not just clear the checked state.
  EXPECT_EQ(filter->containerColor(), QColor(Qt::transparent));
}

TEST_F(KitButtonsTest, AChipsTrailingTextTakesRoomThatItsLabelGivesUpFirst) {
  Chip plain(QStringLiteral("Exact duplicates"));
  Chip shared(QStringLiteral("Exact duplicates"));
  shared.setTrailingText(QStringLiteral("45%"));
  // Both chips have the same label, so the difference is what the trailing text adds, including
  // any spacing around it.
  const int trailing = shared.sizeHint().width() - plain.sizeHint().width();
  EXPECT_GT(trailing, textAdvance(shared.font(), QStringLiteral("45%")));
  // The minimum must grow by as much as the full hint. If the share adds 35 pixels to the hint, it
  // must add 35 to the minimum too, so that squeezing the chip costs only label width.
  EXPECT_EQ(shared.minimumSizeHint().width() - plain.minimumSizeHint().width(), trailing)
      << "the share stays when the label is cut";
}

}  // namespace
}  // namespace tovrin::app
