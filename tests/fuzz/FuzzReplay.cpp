// Runs a fuzz target over saved inputs without libFuzzer, so the normal build (g++) replays
// the committed corpus as a test: every file and every file in every directory given.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool replay(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A copy of exactly the file's size, so reading past the end is caught by sanitizers.
    const QByteArray bytes = file.readAll();
    std::vector<uint8_t> input(bytes.cbegin(), bytes.cend());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!QFileInfo(path).isDir()) {
            if (!replay(path))
                return 2;
            ++replayed;
            continue;
        }
        QDirIterator files(path, QDir::Files);
        while (files.hasNext()) {
            if (!replay(files.next()))
                return 2;
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
