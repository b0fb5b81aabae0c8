/*
 * Gathers free space, power state and memory one after the other, then writes them as a single log
 * event.
 */
#include "services/diagnostics/storage_headroom.h"

#include <optional>

#include "services/diagnostics/resident_memory.h"
#include "services/system/free_disk_space.h"
#include "utils/mebibytes.h"

namespace tovrin::app {

// Taking the parameters by value keeps them in the coroutine's frame across both waits.
QCoro::Task<> logStorageHeadroom(QString path, QString phase, StorageHeadroomProbes probes) {
  try {
    QCoro::Task<std::optional<qint64>> measuring = FreeDiskSpace::forPath(path, *probes.runner);
    const std::optional<qint64> free = co_await measuring;
    QCoro::Task<ProfileFields> reading = probes.profile->power();
    const ProfileFields power = co_await reading;
    const std::optional<ResidentMemory> memory = readResidentMemory(probes.processStatus);
    // Missing memory figures drop the whole line, whereas missing free space only makes "freeMb"
    // null.
    if (!memory) co_return;

    LogFields fields{
        {QStringLiteral("phase"), phase},
        {QStringLiteral("freeMb"), free ? QVariant(bytesToMb(*free)) : QVariant()},
        {QStringLiteral("rssMb"), bytesToMb(memory->currentBytes)},
        {QStringLiteral("peakRssMb"), bytesToMb(memory->peakBytes)},
    };
    fields.append(power);
    probes.log->event(QStringLiteral("system_storage"), fields);
  } catch (...) {
    // A probe of the machine must never stop the scan or commit it precedes.
  }
}

}  // namespace tovrin::app
