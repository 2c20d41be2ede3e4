#pragma once

// The machinery of the hostile-file benchmarks (bench_hugefiles for Velmora's readers, bench_hugefiles_tresca for
// Tresca's: the two programs share no code above the platform layer and cannot be linked into one). Each case
// writes its file of about 100 MB once into a folder of the benchmark's own (the previous case's file is removed
// then). The time is that of one refusal; "refused" is 1 when the reader refused the file, "file_MB" is its size.
// "peak_MB" is the peak resident memory of a process of its own that reads the file once, "base_MB" that of the
// same process reading nothing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProcessMemory.h"
#include "platform/Dialogs.h"
#include "platform/FileError.h"

namespace hugefiles {

inline const QString kProgram = QString(VT_PROGRAM_DIR) + "/";
inline constexpr qsizetype kFileSize = 100 << 20;

// Message boxes are answered at once and counted: the loaders report a refused file through one.
class QuietDialogs : public platform::DialogService {
public:
    int shown = 0;
    int MsgBox(const QString&, int, const QString&) override
    {
        ++shown;
        return platform::vbOK;
    }
    int RunModal(QDialog&) override { return 0; }
    std::optional<QString> FileDialog(const platform::FileDialogRequest&) override { return std::nullopt; }
    bool OpenUrl(const QUrl&) override { return false; }
    void SetWaitCursor(bool) override {}
};
inline QuietDialogs g_quiet;

// True when `read` throws a file error.
template <class F>
bool Throws(F read)
{
    try {
        read();
    } catch (const platform::FileError&) {
        return true;
    }
    return false;
}

// True when `load` fails and reports it.
inline bool Reported(const std::function<bool()>& load)
{
    const int before = g_quiet.shown;
    return !load() && g_quiet.shown > before;
}

// The sound beginning and end of a file, around its hostile part.
struct Ends {
    QByteArray head;
    QByteArray tail;
};

struct Case {
    const char* name;
    const char* file;
    // The file's sound ends, given a scratch path (none: the file is hostile from its first byte to its last).
    std::function<Ends(const QString&)> ends;
    QByteArray unit;  // repeated between them
    // Reads the file as the program does; true when it is refused.
    std::function<bool(const QString&)> refuses;
    // How many times the unit is repeated; 0: as many whole times as keep the file within `size`.
    qsizetype count = 0;
    qsizetype size = kFileSize;
};

inline QString Folder()
{
    static const QTemporaryDir dir;
    return dir.path() + "/";
}

// Writes the case's file once; the previous case's file is removed.
inline QString HostileFile(const Case& c)
{
    static QString written;
    const QString path = Folder() + c.name + "." + c.file;
    if (written == path)
        return path;
    if (!written.isEmpty())
        QFile::remove(written);
    const Ends ends = c.ends ? c.ends(Folder() + "scratch") : Ends{};
    const qsizetype count = c.count ? c.count : (c.size - ends.head.size() - ends.tail.size()) / c.unit.size();
    const qsizetype perBlock = std::max<qsizetype>(1, (1 << 20) / c.unit.size());
    const QByteArray block = c.unit.repeated(perBlock);
    QFile f(path);
    bool whole = f.open(QIODevice::WriteOnly) && f.write(ends.head) == ends.head.size();
    for (qsizetype left = count; whole && left > 0; left -= perBlock) {
        const QByteArray units = left >= perBlock ? block : c.unit.repeated(left);
        whole = f.write(units) == units.size();
    }
    if (!whole || f.write(ends.tail) != ends.tail.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    written = path;
    return path;
}

// The process of its own: reads the file once (none when `file` is empty) and prints its peak resident memory in
// KiB. That is the process's VmHWM: getrusage's maxrss would start from the parent's, as Linux carries it over
// fork and exec.
inline int RefuseOnce(const std::vector<Case>& cases, const char* name, const char* file)
{
    for (const Case& c : cases)
        if (std::strcmp(c.name, name) == 0 && *file)
            c.refuses(QString::fromLocal8Bit(file));
    std::printf("%.0f\n", StatusMB("VmHWM:") * 1024.0);
    return 0;
}

inline double PeakMB(const QString& name, const QString& file)
{
    static std::map<QString, double> measured;
    const QString key = name + "|" + file;
    if (const auto it = measured.find(key); it != measured.end())
        return it->second;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--refuse-once", name, file});
    child.waitForFinished(-1);
    return measured[key] = child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

inline void RefuseHostileFile(benchmark::State& state, const Case* c)
{
    const QString path = HostileFile(*c);
    bool refused = false;
    for (auto _ : state)
        refused = c->refuses(path);
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["file_MB"] = double(QFile(path).size()) / (1 << 20);
    state.counters["peak_MB"] = PeakMB(c->name, path);
    state.counters["base_MB"] = PeakMB(c->name, QString());
}

// The benchmark program's main: the cases as benchmarks, or one case in a process of its own.
inline int Main(int argc, char** argv, const std::vector<Case>& cases)
{
    platform::SetDialogService(&g_quiet);
    if (argc == 4 && std::strcmp(argv[1], "--refuse-once") == 0)
        return RefuseOnce(cases, argv[2], argv[3]);
    for (const Case& c : cases)
        benchmark::RegisterBenchmark((std::string("BM_Refuse/") + c.name).c_str(), RefuseHostileFile, &c)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace hugefiles
