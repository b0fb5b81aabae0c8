/*
 * Builds the about page once, in the constructor: a fixed title bar above a scroll area holding
 * one column of product mark, version, update section, links and statements. The Recommending
 * service decides which parts appear: whether it checks for updates selects the update row and
 * website link or the store note, and a rate store adds the rating link. Links that start longer
 * work hand it to detach(), so nothing here waits for a result.
 */
#include "screens/about/about_screen.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "packages/ui_kit/text_label.h"
#include "screens/about/check_for_updates_row.h"
#include "screens/about/third_party_notices_page.h"
#include "services/about/maker_info.h"
#include "shell/navigator.h"
#include "shell/snackbar_queue.h"
#include "theme/icon_font.h"
#include "theme/theme.h"
#include "theme/type_scale.h"
#include "utils/catalogue_text.h"
#include "utils/current_localizations.h"
#include "utils/detached_task.h"
#include "utils/product_name.h"
#include "widgets/page_column.h"
#include "widgets/page_title_bar.h"
#include "widgets/url_link.h"

namespace tovrin::app {

namespace {

constexpr int kIconSize = 64;
constexpr int kNameSize = 26;  // logical pixels
// The wordmark's ink on a light theme.
const QColor kWordmarkInk(0xFF2C2C2A);

// A dark theme uses its onSurface colour, a light one the fixed ink. The theme is asked at each
// call, so callers must call again after a theme change.
QColor wordmarkInk() {
  return Theme::instance().isDark() ? Theme::instance().color(ColorRole::onSurface) : kWordmarkInk;
}

}  // namespace

AboutScreenSlots defaultAboutScreenSlots() {
  AboutScreenSlots parts;
  parts.noticesPage = [] { return new ThirdPartyNoticesPage; };
  return parts;
}

// `parts` is moved into slots_, so the body must read slots_ and not the emptied parameter.
AboutScreen::AboutScreen(AppServices& services, AboutScreenSlots parts, QWidget* parent)
    : QWidget(parent), services_(services), slots_(std::move(parts)) {
  setObjectName(QStringLiteral("about.screen"));
  const auto texts = currentLocalizations().catalogue();
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(new PageTitleBar(QStringLiteral("about.titleBar"), catalogueText(texts->commonAbout())));

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 24, 0, 24);
  column->setSpacing(12);
  // Keeps the items together at the top left instead of spreading them over spare height.
  column->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  addProductMark(column);
  auto* version = new AppVersionText(
      [texts](const QString& shown) { return catalogueText(texts->aboutScreenVersionLabel(shown.toStdString())); },
      slots_.packageInfo);
  version->setObjectName(QStringLiteral("about.version"));
  column->addWidget(version);

  Recommending& recommending = services_.recommending();
  if (recommending.checksForUpdates()) {
    column->addWidget(new CheckForUpdatesRow(recommending, services_.desktop()));
  } else {
    auto* managed = new QWidget;
    managed->setObjectName(QStringLiteral("about.updatesManagedByStore"));
    auto* row = new QHBoxLayout(managed);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(iconPixmap(u"storefront", 20, Theme::instance().color(ColorRole::onSurfaceVariant)));
    row->addWidget(icon);
    row->addWidget(new TextLabel(catalogueText(texts->aboutScreenUpdatesManagedByStore()), TextStyle::bodyMedium), 1);
    column->addWidget(managed);
  }

  // Looks the catalogue up when the message is asked for, rather than reusing the one fetched at
  // construction.
  const UrlLink::FailureMessage couldNotOpen = [](const QString& url) {
    return catalogueText(currentLocalizations().catalogue()->commonCouldNotOpenLink(url.toStdString()));
  };
  // Captures by reference, which is fine for calls made inside this constructor; it must not be
  // stored for later.
  auto addLink = [&](const QString& name, QWidget* link) {
    link->setObjectName(name);
    column->addWidget(link);
  };
  // The same test as for the update row, so the website link is absent where the store note is
  // shown.
  if (recommending.checksForUpdates()) {
    addLink(QStringLiteral("about.website"),
            new UrlLink(MakerInfo::website(), MakerInfo::websiteLabel(), couldNotOpen, services_.desktop()));
  }
  // The address opens with the mailto: scheme but is shown without it.
  addLink(QStringLiteral("about.support"), new UrlLink(QStringLiteral("mailto:") + MakerInfo::supportEmail(),
                                                       MakerInfo::supportEmail(), couldNotOpen, services_.desktop()));
  // Made without an action of its own, because the handler needs the finished link to pass to
  // shareApp(); the activated signal is connected afterwards instead.
  auto* share = new ActionLink(catalogueText(texts->commonShareApp(kProductName)), {});
  connect(share, &ActionLink::activated, this, [this, share] { detach(services_.recommending().shareApp(share)); });
  addLink(QStringLiteral("about.shareApp"), share);
  // Without a store there is no rating link. The lambda copies the optional, which is known to
  // hold a value here, so the later *store is valid.
  if (const std::optional<RateStore> store = recommending.rateStore()) {
    addLink(QStringLiteral("about.rateApp"),
            new ActionLink(catalogueText(texts->commonRateApp(kProductName)), [this, store] {
              // The rating runs detached and may report after the page is gone. The guarded
              // pointer turns null then, and the message is dropped.
              QPointer<AboutScreen> self(this);
              detach(services_.recommending().rateApp(*store, [self](const QString& text) {
                if (self)
                  SnackbarQueue::of(self).show(
                      {.text = text, .objectName = QStringLiteral("about.snackbar"), .from = self.data()});
              }));
            }));
  }
  addLink(QStringLiteral("about.privacy"),
          new UrlLink(MakerInfo::privacyPage(), catalogueText(texts->aboutScreenPrivacyPolicy()), couldNotOpen,
                      services_.desktop()));
  addLink(QStringLiteral("about.terms"),
          new UrlLink(MakerInfo::termsPage(), catalogueText(texts->aboutScreenTermsOfService()), couldNotOpen,
                      services_.desktop()));
  addLink(QStringLiteral("about.thirdPartyNotices"),
          new ActionLink(catalogueText(texts->aboutScreenThirdPartyNotices()), [this] { pushNotices(); }));

  auto* onDevice = new TextLabel(catalogueText(texts->aboutScreenOnDeviceNotice()), TextStyle::bodyMedium);
  onDevice->setWordWrap(true);
  column->addWidget(onDevice);
  auto* attribution = new TextLabel(catalogueText(texts->aboutScreenCompanyAttribution("Tovrin™")),
                                    TextStyle::bodySmall, ColorRole::onSurfaceVariant);
  attribution->setObjectName(QStringLiteral("about.attribution"));
  attribution->setWordWrap(true);
  column->addWidget(attribution);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("about.scroll"));
  scroll->setAccessibleName(catalogueText(currentLocalizations().catalogue()->commonAbout()));
  // Lets the column follow the viewport's width, so the wrapping labels break again when the
  // window is resized.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(pageColumn(content));
  // The stretch gives the scroll area the height left under the title bar, which stays in place
  // while the column scrolls.
  page->addWidget(scroll, 1);
}

void AboutScreen::addProductMark(QVBoxLayout* column) {
  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("about.icon"));
  icon->setFixedSize(kIconSize, kIconSize);
  const QString asset = QStringLiteral(":/assets/branding/app_icon.svg");
  // If the asset is missing, the label stays empty but keeps its fixed 64 by 64 size, so the
  // column does not shift.
  if (QFile::exists(asset)) icon->setPixmap(QIcon(asset).pixmap(kIconSize, kIconSize));
  column->addWidget(icon);
  auto* name = new QLabel(QStringLiteral("Tovrin"));
  name->setObjectName(QStringLiteral("about.name"));
  QFont font = textFont(TextStyle::headlineMedium);
  // Replaces the style's size with 26 pixels; the rest of the style's font stays, apart from the
  // weight.
  font.setPixelSize(kNameSize);
  font.setWeight(QFont::Bold);
  name->setFont(font);
  auto ink = [name] {
    QPalette colours = name->palette();
    colours.setColor(QPalette::WindowText, wordmarkInk());
    name->setPalette(colours);
  };
  ink();
  // The label is the connection's context, so the connection ends with it and the lambda cannot
  // run on a deleted label.
  connect(&Theme::instance(), &Theme::changed, name, ink);
  column->addWidget(name);
}

void AboutScreen::pushNotices() {
  Navigator* navigator = Navigator::of(this);
  // The link does nothing when the page has no navigator above it or the slots give no notices
  // page, as in a default-made AboutScreenSlots.
  if (!navigator || !slots_.noticesPage) return;
  // The factory runs on each push, and the pushed page's bool result is not used.
  detach(navigator->push<bool>(slots_.noticesPage()));
}

}  // namespace tovrin::app
