// A value with a change signal, for the few process-wide values that several parts of the
// user interface follow (the theme mode, the chosen language).
//
//   connect(&appLocale(), &ValueNotifierSignals::changed, this, [this] { retranslate(); });
#pragma once

#include <QObject>
#include <utility>

namespace tovrin::app {

// The signal of every ValueNotifier (moc does not handle templates).
class ValueNotifierSignals : public QObject {
  Q_OBJECT

 signals:
  // The value changed; emitted by `setValue` on the thread that called it.
  void changed();

 protected:
  ValueNotifierSignals() = default;
};

// Not thread-safe: one thread (the UI thread) reads and sets it.
template <typename T>
class ValueNotifier final : public ValueNotifierSignals {
 public:
  explicit ValueNotifier(T initial = T()) : value_(std::move(initial)) {}

  const T& value() const { return value_; }
  // Stores `value`; emits `changed` only when it differs from the value held.
  void setValue(const T& value) {
    if (value == value_) return;
    value_ = value;
    emit changed();
  }

 private:
  T value_;
};

}  // namespace tovrin::app
