// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/kns_file.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/error.h"
#include "io/whole_file.h"
#include "io_test_support.h"
#include "save_failure.h"

namespace magcirc {
namespace {

using test::FileImage;
using test::FileSizeLimit;
using test::RunUnprivileged;

using Bytes = std::vector<std::uint8_t>;

// Returns an empty vector when the file cannot be opened, so a missing file and an empty file read
// the same here; tests that need the difference check for existence separately.
Bytes ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

void WriteAll(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from this helper: the failure is recorded, but the
    // calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
              static_cast<qint64>(bytes.size()));
}

// Copies the fixed-size encoder output into a vector, so it compares directly with
// FileImage::Bytes() and ReadAll().
Bytes Encoded(const KnsRecord& record)
{
    const KnsBytes bytes = EncodeKnsRecord(record);
    return {bytes.begin(), bytes.end()};
}

KnsRecord Decoded(const Bytes& bytes)
{
    // Precondition: `bytes` holds at least kKnsRecordSize bytes. Only that many are viewed, so any
    // bytes beyond the first record are ignored.
    return DecodeKnsRecord(std::span<const std::uint8_t, kKnsRecordSize>(bytes.data(), kKnsRecordSize));
}

// Every file and folder below `root`, with the content of each file: what a
// failed save must leave exactly as it found it.
std::map<std::string, Bytes> Snapshot(const QString& root)
{
    std::map<std::string, Bytes> entries;
    // Hidden and System are included so that a leftover temporary file with a dot name or an
    // unusual type still shows up in the comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const std::string name = QDir(root).relativeFilePath(path).toStdString();
        // Folders get a trailing "/" and no content, so an empty folder and an empty file of the
        // same name give different snapshots. The std::map keeps entries sorted, so two snapshots
        // compare equal regardless of iteration order.
        entries[info.isDir() ? name + "/" : name] = info.isDir() ? Bytes{} : ReadAll(path);
    }
    return entries;
}

// The message must let the user find the file.
void ExpectNamesFile(const std::string& message, const QString& path)
{
    // The path is matched in native separators inside «», exactly as the message prints it, so a
    // message that only names the folder does not pass.
    EXPECT_NE(message.find("«" + QDir::toNativeSeparators(path).toStdString() + "»"), std::string::npos) << message;
}

// Runs a save in the child; 0 when it is refused with a message naming the
// file and containing `reason`.
int ExpectSaveRefused(const QString& path, const KnsRecord& record, const std::string& reason)
{
    // The result is an exit code rather than a gtest expectation because this runs in the child
    // made by RunUnprivileged. 0 means passed, 3 means not refused, 4 means the wrong message; the
    // callers treat 77 as their skip code.
    try {
        WriteKnsFile(path, record);
    } catch (const Error& e) {
        const std::string message = e.what();
        const std::string name = "«" + QDir::toNativeSeparators(path).toStdString() + "»";
        if (message.find(name) != std::string::npos && message.find(reason) != std::string::npos)
            return 0;
        std::cerr << "message: " << message << "\n";
        return 4;
    }
    std::cerr << "the save was not refused\n";
    return 3;
}

class KnsFileFixture : public ::testing::Test {
protected:
    // Each test gets its own fresh temporary folder, so snapshots of it contain only what the test
    // created.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// ---------------------------------------------------------------- names and filter

TEST(KnsSaveFileName, AppendsTheExtensionOnlyWhenItIsMissing)
{
    // The extension is kept only when the last suffix is "kns" in Latin letters, whatever their
    // case. A trailing space, a longer suffix, a Cyrillic "КНС" or a folder named *.kns all get
    // ".kns" appended.
    const std::pair<const char*, const char*> cases[] = {
        {"a", "a.kns"},
        {"a.kns", "a.kns"},
        {"a.KNS", "a.KNS"},
        {"a.Kns", "a.Kns"},
        {"a.kns.bak", "a.kns.bak.kns"},
        {"a.knsx", "a.knsx.kns"},
        {"akns", "akns.kns"},
        {"a.kns ", "a.kns .kns"},
        {"a.kn", "a.kn.kns"},
        {"/home/u/curves.kns/steel", "/home/u/curves.kns/steel.kns"},
        {"/home/u/Сталь 10", "/home/u/Сталь 10.kns"},
        {"/home/u/сталь.КНС", "/home/u/сталь.КНС.kns"},
    };
    for (const auto& [chosen, expected] : cases) {
        EXPECT_EQ(KnsSaveFileName(QString::fromUtf8(chosen)).toStdString(), expected) << chosen;
    }
}

TEST(KnsDialogFilter, IsTheCurveFilterInQtForm)
{
    EXPECT_EQ(KnsDialogFilter().toStdString(), "Кривая намагничивания стали (*.kns)");
    // The pipe-separated form alternates label and pattern list. Each ';' inside a pattern list
    // becomes a space, and the pairs are joined with ";;".
    EXPECT_EQ(QtDialogFilter(QStringLiteral("Кривая|*.kns|Все файлы|*.*;*")).toStdString(),
              "Кривая (*.kns);;Все файлы (*.* *)");
}

// ---------------------------------------------------------------- save

TEST_F(KnsFileFixture, SaveOfTheDefaultCurveInAFreshRunIsByteExact)
{
    // Filling starts from an all-zero record, so entries 21..40 stay zero in the expected image.
    KnsRecord buffer;  // as at start-up: all zero
    FillKnsRecord(buffer, test::DefaultCurveStore());
    const QString path = KnsSaveFileName(Path("curve"));
    WriteKnsFile(path, buffer);

    // Expected bytes from the layout alone: count 10, zero padding, the
    // mirrored default curve in entries 0..20 and zero in entries 21..40.
    Bytes expected(664, 0);
    // The count is little-endian, so 10 occupies byte 0 alone and bytes 1..7 (count and padding)
    // stay zero.
    expected[0] = 10;
    // Entry 10 is the origin. Entry 10+k holds table point k, and entry 10-k holds its negation,
    // so the 11 table points fill entries 0..20. At k = 0 both writes hit entry 10, and the second
    // stores -0.
    for (int k = 0; k <= 10; ++k) {
        test::PutDouble(expected, 8 + 8 * (10 + k), test::kDefaultTableH[k]);
        test::PutDouble(expected, 8 + 8 * (10 - k), -test::kDefaultTableH[k]);
        test::PutDouble(expected, 336 + 8 * (10 + k), test::kDefaultTableB[k]);
        test::PutDouble(expected, 336 + 8 * (10 - k), -test::kDefaultTableB[k]);
    }
    // The origin is +0 on both sides of the mirror, not -0.
    test::PutDouble(expected, 8 + 80, 0.0);
    // Overwriting entry 10 after the loop turns the -0 written at k = 0 back into +0, as the save
    // does.
    test::PutDouble(expected, 336 + 80, 0.0);

    EXPECT_EQ(path, Path("curve.kns"));
    const Bytes written = ReadAll(path);
    ASSERT_EQ(written.size(), 664u);
    for (std::size_t i = 0; i < 664; ++i) {
        EXPECT_EQ(int(written[i]), int(expected[i])) << "byte " << i;
    }
    // A save through a temporary file that was not renamed or removed would make the count 2.
    EXPECT_EQ(Snapshot(dir.path()).size(), 1u) << "only curve.kns, no temporary file left";
}

TEST_F(KnsFileFixture, SaveReplacesAnExistingFileWithExactlyOneRecord)
{
    const QString path = Path("a.kns");
    // The old content (5000 bytes) is longer than a record, so a save that wrote in place without
    // truncating would leave a tail that ReadAll then catches.
    WriteAll(path, Bytes(5000, 0x5A));
    const KnsRecord record = Decoded(test::DistinctImage(20).Bytes());

    WriteKnsFile(KnsSaveFileName(path), record);

    EXPECT_EQ(ReadAll(path), Encoded(record));
    // The name already ends in .kns, so KnsSaveFileName must not add a second extension.
    EXPECT_EQ(Snapshot(dir.path()).size(), 1u) << "a.kns replaced, no a.kns.kns, no temporary file";
}

// `prepare` builds the case's state inside its own folder, and `reason` is a fragment the refusal
// message must contain.
struct RefusedSave {
    const char* name;
    QString target;  // relative to the test folder
    std::function<void(const QDir&)> prepare;
    const char* reason;
};

// Failures that hold for every user, root included.
TEST_F(KnsFileFixture, RefusedSaveLeavesEverythingAsItWas)
{
    const KnsRecord record = Decoded(test::DistinctImage(10).Bytes());
    const Bytes old = test::DistinctImage(3).Bytes();
    // None of these depends on permission bits, so they hold for root too. Each case fails on the
    // path itself: a file where a folder is needed, a missing folder, a component longer than a
    // name may be, or a folder where the file should go.
    const RefusedSave cases[] = {
        {"parent is a regular file", "plain/a.kns", [&](const QDir& d) { WriteAll(d.filePath("plain"), old); },
         "не папка"},
        {"missing folder", "missing/deeper/a.kns", [](const QDir&) {}, "не существует"},
        {"name too long", QString(300, QLatin1Char('a')) + ".kns", [](const QDir&) {},
         "имя файла или папки слишком длинное"},
        {"folder name too long", QString(300, QLatin1Char('b')) + "/a.kns", [](const QDir&) {},
         "имя файла или папки слишком длинное"},
        {"target is a folder", "sub.kns",
         [&](const QDir& d) {
             d.mkdir("sub.kns");
             WriteAll(d.filePath("sub.kns/inside"), old);
         },
         "папка"},
    };
    for (const RefusedSave& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate folder per case keeps one case's preparation out of the next case's snapshot.
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        const QDir d(caseDir.path());
        c.prepare(d);
        const auto before = Snapshot(caseDir.path());
        const QString path = d.filePath(c.target);
        try {
            WriteKnsFile(path, record);
            ADD_FAILURE() << "the save was not refused";
        } catch (const Error& e) {
            ExpectNamesFile(e.what(), path);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // Compared even after a missing refusal, so a save that went through also shows what it
        // changed.
        EXPECT_EQ(Snapshot(caseDir.path()), before);
    }
}

TEST_F(KnsFileFixture, FullDiskDuringTheSaveKeepsTheOldFile)
{
    const QString path = Path("a.kns");
    const Bytes old = test::DistinctImage(3).Bytes();
    WriteAll(path, old);
    const auto before = Snapshot(dir.path());
    const KnsRecord record = Decoded(test::DistinctImage(10).Bytes());

    std::string message;
    {
        // 100 bytes is below the size of one record, so the write of the temporary file fails
        // partway. The inner block ends the limit object's lifetime before the checks below read
        // files.
        FileSizeLimit limit(100);
        if (!limit.ok())
            GTEST_SKIP() << "cannot set a file size limit here";
        try {
            WriteKnsFile(path, record);
        } catch (const Error& e) {
            message = e.what();
        }
    }
    ASSERT_FALSE(message.empty()) << "the save was not refused";
    ExpectNamesFile(message, path);
    // Only a fragment of the out-of-space wording is required, leaving the rest of the message
    // free.
    EXPECT_NE(message.find("места"), std::string::npos) << message;
    EXPECT_EQ(Snapshot(dir.path()), before) << "old file intact, no temporary file left";
}

// Saving onto a device must neither write into it nor replace it: as root,
// an atomic save would rename a regular file over /dev/full itself.
TEST(KnsFileDevice, SaveOntoDevFullIsRefusedAndTheDeviceStays)
{
    struct stat before {};
    // Skipped when the path is absent or is not a character device.
    if (stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no /dev/full";
    const QString path = QStringLiteral("/dev/full");
    try {
        WriteKnsFile(path, KnsRecord{});
        ADD_FAILURE() << "the save was not refused";
    } catch (const Error& e) {
        ExpectNamesFile(e.what(), path);
    }
    struct stat after {};
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The same device number and inode show that /dev/full was neither written through nor
    // replaced by a renamed file.
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A link that leads nowhere is no file to replace: the save names the
// system's reason and leaves both links as they were; a load says the same.
TEST_F(KnsFileFixture, SymbolicLinkLoopIsRefusedWithTheSystemsReasonAndStays)
{
    const QString a = Path("a.kns");
    const QString b = Path("b.kns");
    // QFile::link(target, name) creates `name` pointing at `target`: a points to b and b points to
    // a, so resolving either loops.
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    // The expected text comes from strerror at run time, so it matches whatever language the C
    // library reports in.
    const std::string reason = std::strerror(ELOOP);
    const std::vector<std::pair<const char*, std::function<void()>>> actions{
        {"save", [&] { WriteKnsFile(a, KnsRecord{}); }}, {"load", [&] {
                                                              KnsRecord buffer;
                                                              ReadKnsFile(a, buffer);
                                                          }}};
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        try {
            action();
            ADD_FAILURE() << "not refused";
        } catch (const Error& e) {
            ExpectNamesFile(e.what(), a);
            EXPECT_NE(std::string(e.what()).find("символьная ссылка не ведёт к файлу: " + reason), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(QFileInfo(a).symLinkTarget(), b);
        EXPECT_EQ(QFileInfo(b).symLinkTarget(), a);
        // Nothing else in the folder: no temporary file, and neither link turned into a regular
        // file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  (QStringList{"a.kns", "b.kns"}));
    }
}

// An empty name (a script's empty variable) is refused at once.
TEST(KnsFileNames, EmptyNameIsRefusedAtOnce)
{
    EXPECT_THROW(WriteKnsFile(QString(), KnsRecord{}), Error);
    KnsRecord buffer;
    EXPECT_THROW(ReadKnsFile(QString(), buffer), Error);
}

// Several files saved as one: a second file that cannot be created leaves
// the first as it was, without a temporary file, and is the one named.
TEST_F(KnsFileFixture, FilesSavedTogetherAreAllWrittenOrNone)
{
    const QString first = Path("first.csv");
    const Bytes old = test::DistinctImage(3).Bytes();
    WriteAll(first, old);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // Read and enter rights without write, so creating second.csv there fails for an ordinary
    // user.
    ASSERT_TRUE(QFile::setPermissions(Path("sub"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto before = Snapshot(dir.path());
    // /proc holds no files of ours, even for root; a folder without write
    // rights only for an ordinary user.
    for (const QString& second : {QStringLiteral("/proc/second.csv"), Path("sub/second.csv")}) {
        SCOPED_TRACE(second.toStdString());
        // Root ignores the folder's permission bits, so only the /proc case is run as root.
        if (second.startsWith(dir.path()) && geteuid() == 0)
            continue;
        try {
            SaveWholeFiles({{first, "new"}, {second, "new"}}, messages::ExportRefused);
            ADD_FAILURE() << "the save was not refused";
        } catch (const FileNotSaved& e) {
            // Index is zero-based: 1 names the second file, the one that could not be created.
            EXPECT_EQ(e.Index, 1u);
            ExpectNamesFile(e.what(), second);
        }
        EXPECT_EQ(Snapshot(dir.path()), before);
        EXPECT_FALSE(QFileInfo::exists(second));
    }
    // With both targets writable, both files receive their new content.
    SaveWholeFiles({{first, "one"}, {Path("second.csv"), "two"}}, messages::ExportRefused);
    EXPECT_EQ(ReadAll(first), (Bytes{'o', 'n', 'e'}));
    EXPECT_EQ(ReadAll(Path("second.csv")), (Bytes{'t', 'w', 'o'}));
    // Write rights are restored so that the fixture can remove the folder.
    QFile::setPermissions(Path("sub"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Permission bits, made to count even when the tests run as root.
TEST_F(KnsFileFixture, SaveWithoutWriteRightsKeepsTheOldFile)
{
    const KnsRecord record = Decoded(test::DistinctImage(10).Bytes());
    const Bytes old = test::DistinctImage(3).Bytes();
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        const char* reason;
    };
    // One case blocks the file and the other blocks the folder, and each expects its own reason.
    // In the second, the file itself is writable, but a temporary file cannot be created beside
    // it.
    const Case cases[] = {
        {"read-only file in a writable folder", 0777, 0444, "только для чтения"},
        {"writable file in a read-only folder", 0555, 0666, "нет прав на запись в папку"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString::fromUtf8(c.name));
        ASSERT_TRUE(QDir().mkdir(folder));
        const QString path = folder + "/a.kns";
        WriteAll(path, old);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), c.fileMode), 0);
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        // Opens the test folder to other users, so the unprivileged child can reach the case
        // folder.
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const auto before = Snapshot(folder);

        // 77 is the child's code for being unable to drop root; without dropping it, root would
        // pass every permission check.
        const int code = RunUnprivileged([&] { return ExpectSaveRefused(path, record, c.reason); });
        if (code == 77)
            GTEST_SKIP() << "cannot drop root privileges here";
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Snapshot(folder), before);
        chmod(QFile::encodeName(folder).constData(), 0755);  // so the fixture can clean up
    }
}

// A folder without the right to enter it hides what is inside: the save and
// the load say so instead of "not found" or "cannot create".
TEST_F(KnsFileFixture, FolderThatCannotBeEnteredIsNamed)
{
    const QString folder = Path("closed");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + "/a.kns";
    WriteAll(path, test::DistinctImage(4).Bytes());
    // Read and write without execute: the folder lists but cannot be entered, so nothing inside it
    // can be opened or created.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const std::string reason = "нет доступа к папке «" + QDir::toNativeSeparators(folder).toStdString() + "»";
    const KnsRecord record = Decoded(test::DistinctImage(10).Bytes());

    const int saved = RunUnprivileged([&] { return ExpectSaveRefused(path, record, reason); });
    const int loaded = RunUnprivileged([&] {
        KnsRecord buffer;
        try {
            ReadKnsFile(path, buffer);
        } catch (const Error& e) {
            std::cerr << e.what() << "\n";
            return std::string(e.what()).find(reason) == std::string::npos ? 4 : 0;
        }
        return 3;
    });
    // Restored before a possible skip, so cleanup works in every outcome.
    chmod(QFile::encodeName(folder).constData(), 0755);  // so the fixture can clean up
    if (saved == 77 || loaded == 77)
        GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(loaded, 0);
}

// ---------------------------------------------------------------- load

TEST_F(KnsFileFixture, LoadReadsBackWhatWasSavedIncludingPaddingAndEntriesAbove2n)
{
    FileImage image = test::DistinctImage(4);
    // Both the padding and a NaN at entry 30 lie above entry 2n = 8, which the curve does not use,
    // yet save and load carry them through unchanged.
    image.padding = {0xDE, 0xAD, 0xBE, 0xEF};
    image.h[30] = std::numeric_limits<double>::quiet_NaN();
    const KnsRecord saved = Decoded(image.Bytes());
    const QString path = Path("a.kns");
    WriteKnsFile(path, saved);

    // The buffer starts as a 0x77 pattern, so any byte the load fails to overwrite shows up in the
    // comparison.
    KnsRecord buffer = Decoded(Bytes(664, 0x77));
    ReadKnsFile(path, buffer);
    EXPECT_EQ(Encoded(buffer), image.Bytes());
}

TEST_F(KnsFileFixture, LoadTakesTheFirstRecordOfALongerFile)
{
    Bytes bytes = test::DistinctImage(6).Bytes();
    const Bytes first = bytes;
    // 700 extra bytes amount to more than a second record's worth of 0xFF after the first record.
    for (int i = 0; i < 700; ++i)
        bytes.push_back(0xFF);  // a second, broken record
    WriteAll(Path("long.kns"), bytes);

    KnsRecord buffer;
    ReadKnsFile(Path("long.kns"), buffer);
    EXPECT_EQ(Encoded(buffer), first);
}

TEST_F(KnsFileFixture, RefusedLoadLeavesTheBufferAndNamesTheFile)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto image = [](std::function<void(FileImage&)> change) {
        FileImage image = test::DistinctImage(5);
        change(image);
        return image.Bytes();
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> create;  // nothing created: a missing file
        const char* reason;
    };
    const Bytes valid = test::DistinctImage(5).Bytes();
    // With n = 5 the origin is entry 5, so entry 7 is the third column counting the origin as the
    // first. The largest double prints with 15 digits as 1.79769313486232E308, which lies beyond
    // the range. Entry 2n is 10.
    const Case cases[] = {
        {"missing file", [](const QString&) {}, "не найден"},
        {"empty file", [](const QString& p) { WriteAll(p, {}); }, "пуст"},
        {"663 bytes", [&](const QString& p) { WriteAll(p, Bytes(valid.begin(), valid.end() - 1)); }, "663"},
        {"count -1", [&](const QString& p) { WriteAll(p, image([](FileImage& i) { i.count = -1; })); },
         "это не файл кривой намагничивания: число точек в нём записано как -1"},
        {"count 21", [&](const QString& p) { WriteAll(p, image([](FileImage& i) { i.count = 21; })); },
         "это не файл кривой намагничивания: число точек в нём записано как 21"},
        {"largest double in H, column 3",
         [&](const QString& p) { WriteAll(p, image([](FileImage& i) { i.h[7] = DBL_MAX; })); },
         "значение H в столбце 3 таблицы записалось бы как 1.79769313486232E308"},
        {"name too long", nullptr, "имя файла или папки слишком длинное"},
        {"NaN in H entry 0", [&](const QString& p) { WriteAll(p, image([&](FileImage& i) { i.h[0] = nan; })); }, "NAN"},
        {"INF in B entry 2n", [&](const QString& p) { WriteAll(p, image([&](FileImage& i) { i.b[10] = inf; })); },
         "INF"},
        {"-INF in H at the origin", [&](const QString& p) { WriteAll(p, image([&](FileImage& i) { i.h[5] = -inf; })); },
         "-INF"},
        {"a folder", [](const QString& p) { QDir().mkdir(p); }, "папка"},
    };
    // A buffer content unlike every file image, so any partial load shows in the final comparison.
    const Bytes bufferBytes = test::DistinctImage(17).Bytes();
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString path = Path(QStringLiteral("case%1.kns").arg(++caseNumber));
        if (c.create)
            c.create(path);
        else
            path = Path(QString(300, QLatin1Char('a')) + QStringLiteral(".kns"));
        KnsRecord buffer = Decoded(bufferBytes);
        try {
            ReadKnsFile(path, buffer);
            ADD_FAILURE() << "the load was not refused";
        } catch (const Error& e) {
            ExpectNamesFile(e.what(), path);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        EXPECT_EQ(Encoded(buffer), bufferBytes);
    }
}

TEST_F(KnsFileFixture, NaNAbove2nIsNeverUsedAndLoads)
{
    FileImage image = test::DistinctImage(5);
    // Entry 11 is just above 2n = 10 and entry 40 is the last one. Neither is checked, so both
    // load verbatim.
    image.h[11] = std::numeric_limits<double>::quiet_NaN();
    image.b[40] = -std::numeric_limits<double>::infinity();
    WriteAll(Path("a.kns"), image.Bytes());

    KnsRecord buffer;
    ReadKnsFile(Path("a.kns"), buffer);
    EXPECT_EQ(Encoded(buffer), image.Bytes());
}

TEST_F(KnsFileFixture, ReadOnlyFileLoads)
{
    const Bytes bytes = test::DistinctImage(8).Bytes();
    const QString path = Path("read-only.kns");
    WriteAll(path, bytes);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0444), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

    const int code = RunUnprivileged([&] {
        KnsRecord buffer;
        ReadKnsFile(path, buffer);
        // 5 tells a load that went through but gave the wrong record apart from a refusal, which
        // would escape the lambda as an exception.
        return Encoded(buffer) == bytes ? 0 : 5;
    });
    if (code == 77)
        GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(code, 0);
    // Loading must not have touched the read-only file.
    EXPECT_EQ(ReadAll(path), bytes);
}

TEST_F(KnsFileFixture, FileWithoutReadRightsIsRefused)
{
    const QString path = Path("secret.kns");
    WriteAll(path, test::DistinctImage(8).Bytes());
    // Owner write only, so the unprivileged child cannot open the file for reading.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0200), 0);
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);

    const Bytes bufferBytes = test::DistinctImage(2).Bytes();
    const int code = RunUnprivileged([&] {
        KnsRecord buffer = Decoded(bufferBytes);
        try {
            ReadKnsFile(path, buffer);
        } catch (const Error& e) {
            const std::string message = e.what();
            std::cerr << message << "\n";
            if (message.find("нет прав на чтение") == std::string::npos)
                return 4;
            // Besides the message, the buffer must still hold its previous record: 0 only when
            // both hold, 5 when the message is right but the buffer changed.
            return Encoded(buffer) == bufferBytes ? 0 : 5;
        }
        return 3;
    });
    if (code == 77)
        GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace magcirc
