/*
 * Carries two desktop settings from the portal into the target. Both the first readings and the
 * later change signals are unwrapped and end in apply, which ignores groups, keys and values it
 * does not know. The coroutines can outlive the object they run on, so they check a QPointer after
 * waiting before they touch a member again.
 */
#include "theme/desktop_settings_portal.h"

#include <qcoro/qcorodbuspendingcall.h>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QPointer>

namespace tovrin::app {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kInterfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");
// Start-up waits for the first reading before its first frame: a portal that does not answer
// costs this long, not D-Bus's default 25 s. A late or missing answer keeps the light look
// and the changes that follow still arrive.
constexpr int kReadTimeoutMs = 1000;

// Read answers a variant inside a variant (older portals one level fewer); unwrap them all.
QVariant unwrapped(QVariant value) {
  while (value.userType() == qMetaTypeId<QDBusVariant>()) {
    value = qvariant_cast<QDBusVariant>(value).variant();
  }
  return value;
}

// None means the value is not a number, and the caller then leaves the target alone; a number
// outside 1 and 2 does count as an answer and resets to no preference.
std::optional<DesktopColorScheme> colorSchemeOf(const QVariant& value) {
  bool ok = false;
  const uint number = value.toUInt(&ok);
  if (!ok) return std::nullopt;
  switch (number) {
    case 1:
      return DesktopColorScheme::preferDark;
    case 2:
      return DesktopColorScheme::preferLight;
    default:
      return DesktopColorScheme::noPreference;  // 0, and values a newer portal may add
  }
}

}  // namespace

DesktopSettingsPortal::DesktopSettingsPortal(DesktopAppearance& target, QDBusConnection bus, QObject* parent)
    : QObject(parent), target_(target), bus_(std::move(bus)) {}

QCoro::Task<> DesktopSettingsPortal::load() {
  if (!bus_.isConnected()) co_return;
  // Subscribed before the first read, so that a change made while the reads are under way is not
  // missed. The slot is looked up by its text at run time: renaming it or changing its parameter
  // needs the same edit here.
  bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
               SLOT(onSettingChanged(QDBusMessage)));
  QPointer<DesktopSettingsPortal> self(this);
  auto colorScheme = readInto(kAppearanceGroup, kColorSchemeKey);
  co_await colorScheme;
  if (!self) co_return;
  // Sent only after the first read has ended, so a portal that stays silent can use up both
  // timeouts, about 2 s in all.
  auto animations = readInto(kInterfaceGroup, kAnimationsKey);
  co_await animations;
}

QCoro::Task<> DesktopSettingsPortal::followDesktop() {
  static DesktopSettingsPortal* portal = nullptr;
  if (portal) co_return;
  // Set before the first wait, so a second call made meanwhile finds it and returns without
  // starting another reader or waiting for this one. The reader has no parent and lives until the
  // process ends.
  portal = new DesktopSettingsPortal(DesktopAppearance::instance(), QDBusConnection::sessionBus());
  auto loading = portal->load();
  co_await loading;
}

// The strings are taken by value because the coroutine still needs them after its wait, when a
// caller's references might be gone.
QCoro::Task<> DesktopSettingsPortal::readInto(QString group, QString key) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
  call << group << key;
  QDBusPendingCall pending = bus_.asyncCall(call, kReadTimeoutMs);
  QPointer<DesktopSettingsPortal> self(this);
  const QDBusMessage reply = co_await pending;
  // The object may have been deleted during the wait, so self is tested first. An error or timeout
  // arrives as a message of another type and leaves the target as it was.
  if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) co_return;
  apply(group, key, unwrapped(reply.arguments().first()));
}

void DesktopSettingsPortal::onSettingChanged(const QDBusMessage& change) {
  const QList<QVariant> arguments = change.arguments();
  if (arguments.size() != 3) return;
  apply(arguments.at(0).toString(), arguments.at(1).toString(), unwrapped(arguments.at(2)));
}

void DesktopSettingsPortal::apply(const QString& group, const QString& key, const QVariant& value) {
  if (group == kAppearanceGroup && key == kColorSchemeKey) {
    if (const auto scheme = colorSchemeOf(value)) target_.setColorScheme(*scheme);
  } else if (group == kInterfaceGroup && key == kAnimationsKey && value.typeId() == QMetaType::Bool) {
    target_.setAnimationsEnabled(value.toBool());
  }
}

}  // namespace tovrin::app
