/*
 * Turns a picture into GIF bytes and, through WriteGif, saves them whole. EncodeGif converts to
 * ARGB32 and collects the distinct opaque colours; if they fit the table, each colour gets its own
 * index, otherwise giflib's quantizer builds a table and each colour is mapped to its nearest
 * entry. The table is padded to a power of two. The stream is written through a callback that
 * appends to a QByteArray, with a graphics control block marking index 0 transparent whenever any
 * pixel is. WriteGif passes the bytes to SaveWholeFile only when encoding produced some.
 */
#include "platform/GifWriter.h"

#include <QHash>
#include <climits>
#include <cstring>
#include <gif_lib.h>
#include <vector>

#include "platform/SafeSave.h"

namespace platform {

namespace {

// giflib's output callback: UserData is the QByteArray passed to EGifOpen, and returning len tells
// giflib every byte was taken.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int len)
{
    auto* out = static_cast<QByteArray*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), len);
    return len;
}

QString GifErrorText(int code)
{
    const char* s = GifErrorString(code);
    // GifErrorString may give null for a code it does not know, so the number is shown instead.
    return s ? QString::fromLatin1(s) : QString("GIF error %1").arg(code);
}

}  // namespace

QByteArray EncodeGif(const QImage& source, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    // GIF stores width and height in 16 bits, so a longer side cannot be written.
    if (source.isNull() || source.width() > 65535 || source.height() > 65535)
        return fail("empty or oversized picture");
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);

    // Index 0 is kept for transparency when the picture has any.
    bool hasTransparent = false;
    QHash<QRgb, int> exact;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // The set stops growing at 257 colours, which is enough to know the picture cannot fit
            // in 256 (or 255) without hashing every colour of a photo. Alpha is forced to opaque,
            // so colours that differ only in alpha of 128 or more share one entry.
            if (qAlpha(line[x]) < 128)
                hasTransparent = true;
            else if (exact.size() <= 256)
                exact.insert(line[x] | 0xFF000000u, 0);
        }
    }
    const int firstColour = hasTransparent ? 1 : 0;
    const int maxColours = 256 - firstColour;
    std::vector<GifColorType> palette;
    std::vector<GifByteType> pixels(count);

    // For example, a picture with transparency and 255 opaque colours gets maxColours 255 and
    // indices 1 to 255, with 0 left for transparency.
    if (exact.size() <= maxColours) {
        for (auto it = exact.begin(); it != exact.end(); ++it) {
            it.value() = firstColour + static_cast<int>(palette.size());
            palette.push_back({static_cast<GifByteType>(qRed(it.key())), static_cast<GifByteType>(qGreen(it.key())),
                               static_cast<GifByteType>(qBlue(it.key()))});
        }
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] =
                    qAlpha(line[x]) < 128 ? 0 : static_cast<GifByteType>(exact.value(line[x] | 0xFF000000u));
        }
    } else {
        std::vector<GifByteType> r(count), g(count), b(count);
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                r[i] = static_cast<GifByteType>(qRed(line[x]));
                g[i] = static_cast<GifByteType>(qGreen(line[x]));
                b[i] = static_cast<GifByteType>(qBlue(line[x]));
            }
        }
        // With transparency only 128 entries are asked for, because shifting 256 up by one would
        // overflow the byte index. size is in and out: the quantizer may report fewer entries, and
        // only that many are used below.
        int size = hasTransparent ? 128 : 256;  // the quantizer wants a power of two
        std::vector<GifColorType> quant(static_cast<size_t>(size));
        std::vector<GifByteType> idx(count);
        if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(), g.data(),
                              b.data(), idx.data(), quant.data()) == GIF_ERROR)
            return fail("colour reduction failed");
        palette.assign(quant.begin(), quant.begin() + size);
        // The quantizer puts a pixel in the box its colour falls in, whose mean can be another hue (grey
        // asphalt beside blue kerbs came out as blue specks): each colour takes the nearest of the table.
        QHash<QRgb, GifByteType> nearest;
        // Memoised per colour, so a photo's repeated colours scan the table only once each.
        auto closest = [&](QRgb c) {
            const auto found = nearest.constFind(c);
            if (found != nearest.constEnd())
                return found.value();
            int best = 0;
            int bestDistance = INT_MAX;
            for (int k = 0; k < size; ++k) {
                const int dr = qRed(c) - palette[static_cast<size_t>(k)].Red;
                const int dg = qGreen(c) - palette[static_cast<size_t>(k)].Green;
                const int db = qBlue(c) - palette[static_cast<size_t>(k)].Blue;
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = k;
                }
            }
            const auto index = static_cast<GifByteType>(best + firstColour);
            nearest.insert(c, index);
            return index;
        };
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                pixels[i] = qAlpha(line[x]) < 128 ? 0 : closest(line[x] | 0xFF000000u);
            }
        }
    }

    // The colour table size must be a power of two of at least 2 entries.
    int tableSize = 2;
    // For example, 130 used entries give a 256-entry table, and 3 give 4.
    const int used = firstColour + static_cast<int>(palette.size());
    while (tableSize < used)
        tableSize *= 2;
    ColorMapObject* map = GifMakeMapObject(tableSize, nullptr);
    if (!map)
        return fail("out of memory");
    // Entries not filled from the palette (index 0 and the padding) are left black rather than
    // holding whatever the allocation contained.
    std::memset(map->Colors, 0, sizeof(GifColorType) * static_cast<size_t>(tableSize));
    for (size_t i = 0; i < palette.size(); ++i)
        map->Colors[firstColour + i] = palette[i];

    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBuffer, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return fail(GifErrorText(err));
    }
    // true selects GIF89a, which the graphics control extension for transparency needs.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) != GIF_ERROR;
    if (ok && hasTransparent) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        // Matches the index 0 that was given to every pixel with alpha below 128.
        gcb.TransparentColor = 0;
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * w, w) != GIF_ERROR;
    // Read before EGifCloseFile, which frees gif whether or not it succeeds.
    const int lastError = gif->Error;
    if (EGifCloseFile(gif, &err) == GIF_ERROR)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        return fail(GifErrorText(lastError ? lastError : err));
    return out;
}

bool WriteGif(const QImage& image, const QString& path, QString* error)
{
    const QByteArray bytes = EncodeGif(image, error);
    // An empty result means encoding failed, and *error has already been set.
    if (bytes.isEmpty())
        return false;
    return SaveWholeFile(path, bytes, error);
}

}  // namespace platform
