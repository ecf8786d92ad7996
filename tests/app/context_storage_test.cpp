/*
 * Checks that AppContext builds its record stores for whatever program folder is current. The
 * stores are rebuilt when programDir changes, while a FileStorage assigned to storage stays in use
 * regardless of the folder.
 */
#include "support/test_registry.h"

#include "app/app_context.h"
#include "storage/file_storage.h"
#include "storage/record_layouts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The stores follow the data folder the user picks; a storage set at start-up is kept.
class ContextStorageTest : public QObject {
    Q_OBJECT
private slots:
    void storesFollowTheDataFolder() {
        QTemporaryDir first, second;
        AppContext ctx;
        ctx.programDir = first.path() + u'/';
        ctx.stores().vehicles()->append(record_layouts::vehicle().encode({QStringLiteral("Autocarro")}));
        ctx.programDir = second.path() + u'/';
        // After the switch the stores belong to the second folder: empty, with their vehicle file
        // created there. The first folder's file keeps the appended record.
        QCOMPARE(ctx.stores().vehicles()->count(), 0);
        QVERIFY(QFile::exists(FileStorage::vehiclesPath(second.path() + u'/')));
        QCOMPARE(QFile(FileStorage::vehiclesPath(first.path() + u'/')).size(), 3370);

        QTemporaryDir elsewhere;
        auto chosen = std::make_shared<FileStorage>(elsewhere.path() + u'/');
        ctx.storage = chosen;
        ctx.programDir = first.path() + u'/';
        // Once storage is set, stores() returns that object even after programDir changes again.
        QCOMPARE(&ctx.stores(), chosen.get());
        QCOMPARE(ctx.stores().vehicles()->count(), 0);
    }
};

VESTRANO_TEST(ContextStorageTest)
#include "context_storage_test.moc"
