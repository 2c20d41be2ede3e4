/*
 * Builds and reads the text of online messages. Membership and chat lines use ten-character number
 * fields cut by position; race data uses comma-joined values. LineBuffer cuts what arrives on a
 * connection into CR LF lines and refuses overlong ones. CarSetupValues and SpeedBlockLines write
 * car globals in a fixed order. ReadCRSValues and ApplySpeedBlock read them back in that same
 * order through ValueReader, and run the collected assignments only after every read passed, so
 * the writers and readers must change together.
 */
#include "velmora/online/ChatProtocol.h"

#include <QFileInfo>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Paths.h"
#include "platform/VbNum.h"
#include "velmora/data/Globals.h"
#include "velmora/online/OnlineGlobals.h"
#include "velmora/online/ValueReader.h"

namespace online {

QString sFormatSend(long long value)
{
    // rightJustified pads but never cuts, so a number wider than ten digits keeps its width. A
    // negative is rebuilt because padding "-5" would give "00000000-5" instead of "-000000005".
    QString text = QString::number(value).rightJustified(kFieldWidth, '0');
    if (value < 0)
        text = "-" + QString::number(-value).rightJustified(kFieldWidth - 1, '0');
    return text;
}

// Field n covers characters (n-1)*10 to n*10-1. On a 15-character text, n=2 gives its last 5
// characters and n=3 gives an empty string.
QString sParam(const QString& params, int n)
{
    const int start = (n - 1) * kFieldWidth;
    if (n < 1 || start >= params.size())
        return QString();
    return params.mid(start, kFieldWidth);
}

// Unlike sParam, it takes the rest of the text without a width limit. n=2 on "0000000001hello,
// all" gives "hello, all".
QString sLongParam(const QString& params, int n)
{
    const int start = (n - 1) * kFieldWidth;
    if (n < 1 || start >= params.size())
        return QString();
    return params.mid(start);
}

std::optional<int> FieldNumber(const QString& field)
{
    bool ok = false;
    // Trimming accepts blank padding around the digits; toInt refuses empty text and trailing
    // letters such as "12a".
    const int value = field.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

void SplitTag(const QString& line, QString& tag, QString& params)
{
    // Only the first "]" ends the tag, so a "]" inside the parameters stays there: "[X]a]b" gives
    // tag "[X]" and params "a]b".
    const int close = line.indexOf(']');
    if (close < 0) {
        tag.clear();
        params = line;
        return;
    }
    tag = line.left(close + 1);
    params = line.mid(close + 1);
}

bool NamesSomeone(const QString& name)
{
    for (qsizetype k = 0; k < name.size(); ++k) {
        char32_t c = name[k].unicode();
        // A surrogate pair is judged as the one character it encodes. A lone half stays a half,
        // which isPrint refuses.
        if (QChar::isHighSurrogate(c) && k + 1 < name.size() && name[k + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[k], name[k + 1]);
            ++k;
        }
        // Qt's printable takes in blanks, and leaves out controls, format characters, code points for private use
        // or for nothing yet, and a half of a pair alone.
        if (QChar::isPrint(c) && !QChar::isSpace(c))
            return true;
    }
    return false;
}

QString ListText(const QString& text) { return OneLine(text).replace(',', ';'); }

bool LineBuffer::Append(const QString& text)
{
    // Taken lines are dropped before the new text arrives, so m_text does not grow with them. The
    // positions measured below also start from the first line not yet taken.
    if (m_taken > 0) {
        m_text.remove(0, m_taken);
        m_taken = 0;
    }
    const qsizetype old = m_text.size();
    m_text += text;
    // Every line the arrival touches is measured, finished or not: a long line that ends with CR LF in the same
    // arrival is no more a player's than one that never ends. Lines finished before it were measured then.
    const qsizetype before = old >= 2 ? m_text.lastIndexOf(QLatin1String("\r\n"), old - 2) : -1;
    // Searching from old-2 finds only a CR LF lying wholly in the old text. start is then the
    // first character of the line this arrival continues, or 0.
    qsizetype start = before < 0 ? 0 : before + 2;
    for (qsizetype end = m_text.indexOf(QLatin1String("\r\n"), start); end >= 0;
         end = m_text.indexOf(QLatin1String("\r\n"), start)) {
        // Breaking leaves start at the overlong line, so the check below measures that line with
        // next at its end.
        if (end - start > kMaxLineLength)
            break;
        start = end + 2;
    }
    const qsizetype next = m_text.indexOf(QLatin1String("\r\n"), start);
    qsizetype length = (next < 0 ? m_text.size() : next) - start;
    // A trailing CR may be the first half of a CR LF that the next arrival completes. Leaving it
    // out lets a line of exactly kMaxLineLength wait instead of failing.
    if (next < 0 && m_text.endsWith(QLatin1Char('\r')))
        --length;  // the first half of the line end
    if (length > kMaxLineLength) {
        Clear();
        return false;
    }
    return true;
}

std::optional<QString> LineBuffer::TakeLine()
{
    // Example: with "AB\r\nC" and m_taken 0, end is 2. The line is "AB" and m_taken becomes 4,
    // below the size of 5, so "C" stays pending. Once everything is taken, Clear empties the
    // buffer.
    const qsizetype end = m_text.indexOf(QLatin1String("\r\n"), m_taken);
    if (end < 0)
        return std::nullopt;
    QString line = m_text.mid(m_taken, end - m_taken);
    m_taken = end + 2;
    if (m_taken >= m_text.size())
        Clear();
    return line;
}

bool LineBuffer::HasLine() const { return m_text.indexOf(QLatin1String("\r\n"), m_taken) >= 0; }

void LineBuffer::Clear()
{
    m_text.clear();
    m_taken = 0;
}

// ---- values ----

QString BoolText(bool value) { return value ? "True" : "False"; }

// Every figure is carried whole: the machines of a race order their cars by the same race times, and two cars a
// hair apart on the host are not level on another machine, to be ordered there by a tie-break of its own.
QString DoubleText(double value) { return platform::FormatRoundTrip(value); }

std::optional<bool> ParseBool(const QString& text)
{
    const QString t = text.trimmed();
    // Both the word forms in any case and the numeric forms -1 and 0 are accepted. "1" or "yes"
    // gives nullopt.
    if (t.compare("True", Qt::CaseInsensitive) == 0 || t == "-1")
        return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0 || t == "0")
        return false;
    return std::nullopt;
}

std::optional<int16_t> ParseInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Limits the value to int16_t's range: "40000" is refused rather than wrapped.
    if (!ok || value < -32768 || value > 32767)
        return std::nullopt;
    return int16_t(value);
}

std::optional<int32_t> ParseLong(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> ParseDouble(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Non-finite results such as infinity are refused, so a stored value is always a finite
    // number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString CarPictureField(int car)
{
    const QString& path = g_CarGraphic[car];
    const int at = path.indexOf(g_CarsFolder);
    // g_CarGraphicCut is a 1-based position just past the folder. With a folder "C:/V/Cars/" (10
    // characters) at index 0 of "C:/V/Cars/red", the cut is 11 and mid(10) gives "red".
    g_CarGraphicCut = (at < 0 ? 0 : at + 1) + int(g_CarsFolder.size());
    g_CarGraphicLen = int(path.size());
    g_CarGraphicName = path.isEmpty() ? QString(" ") : path.mid(g_CarGraphicCut - 1);
    return g_CarGraphicName;
}

QStringList CarSetupValues(int car)
{
    // The order here is the order ReadCRSValues reads: nine head values, the picture, nine tail
    // values, the pit strategy and two profiles, 22 in all. The driver's name sits at index 10.
    // Text values pass through ListText so no comma shifts later values.
    const auto n = [](long long v) { return QString::number(v); };
    return {n(g_CarStartSpeed[car]),     n(g_CarAccel[car]),         n(g_CarDecel[car]),
            n(g_CarTopSpeed[car]),       n(g_CarWearPerLap[car]),    BoolText(g_CarIsComputer[car]),
            n(g_CarExtraProfile[car]),   n(g_CarRaceProfile[car]),   n(g_CarLapProfile[car]),
            ListText(CarPictureField(car)), ListText(g_DriverName[car]), n(g_CarDRM[car]),
            ListText(g_CarTeam[car]),    n(g_RiskStartSpeed[car]),   n(g_RiskCornering[car]),
            n(g_RiskDecel[car]),         n(g_RiskCollisionAvoid[car]), n(g_RiskAccel[car]),
            n(g_RiskTopSpeed[car]),      n(g_CarPitStrategy[car]),   DoubleText(g_CarProfileA[car]),
            DoubleText(g_CarProfileB[car])};
}

QStringList SpeedBlockLines(int c)
{
    const auto n = [](long long v) { return QString::number(v); };
    const auto b = BoolText;
    const QString car = n(c);
    QStringList lines{"[STARTSIP]"};
    lines << "[SIPA]" + QStringList{car, n(g_CarPrevSpeed[c]), n(g_CarSpeed[c])}.join(',');
    QStringList sipb{car};
    sipb << CarSetupValues(c).mid(0, 19);
    // Ten zeros and ten blanks follow the 19 set-up values, so "[SIPB]" carries 40 fields.
    // ApplySpeedBlock needs at least 20 and reads only the car number and the 19.
    for (int k = 0; k < 10; ++k)
        sipb << "0";
    for (int k = 0; k < 10; ++k)
        sipb << " ";
    lines << "[SIPB]" + sipb.join(',');
    lines << "[SIPC]" + QStringList{car,
                                    b(g_CarEngineDamage[c]),
                                    b(g_CarBrakeDamage[c]),
                                    n(g_CarAvgSpeedTurns[c]),
                                    DoubleText(g_CarAvgSpeed[c]),
                                    n(g_CarStatus[c]),
                                    n(g_CarLap[c]),
                                    b(g_CarOutOfRace[c]),
                                    n(g_RunningOrder[c]),
                                    n(g_CarSlipTarget[c]),
                                    n(g_CarProgress[c]),
                                    n(g_CarLane[c]),
                                    n(g_CarSpace[c]),
                                    n(g_CarWearsLeft[c]),
                                    n(g_CarPrevSpeed[c]),
                                    n(g_CarApexCurve[c]),
                                    n(g_CarApexLimit[c]),
                                    n(g_CarApexEntrySpeed[c]),
                                    n(g_CarCornerCheckMark[c]),
                                    b(g_CarApexEntered[c]),
                                    n(g_CarCornerLimitHeld[c]),
                                    n(g_CarSpeed[c]),
                                    n(g_CarCornerExcessPaid[c]),
                                    b(g_CarApexBonusUsed[c]),
                                    DoubleText(g_CarLapTurns[c]),
                                    DoubleText(g_CarMoves[c])}
                                       .join(',');
    // Seventeen fields: the car, six values and pit table entries 1 to 10. ApplySpeedBlock demands
    // exactly this count, as it demands 3 for "[SIPA]" and 26 for "[SIPC]".
    QStringList sipd{car,
                     n(g_CarStintLaps[c]),
                     n(g_CarStintLapsLeft[c]),
                     n(g_CarPitStrategy[c]),
                     DoubleText(g_CarProfileA[c]),
                     DoubleText(g_CarProfileB[c]),
                     b(g_CarInPit[c])};
    for (int f = 1; f <= 10; ++f)
        sipd << n(g_PitTable[c][f]);
    lines << "[SIPD]" + sipd.join(',');
    // A highlight is the last value of its line: the receiver takes the rest of the line, commas and all.
    for (const QString& h : g_Highlights)
        lines << "[SIPE]" + car + "," + OneLine(h);
    lines << "[ENDSIP]";
    return lines;
}

// ---- reading ----

namespace {
constexpr int kCars = vdata::kMaxCars;
}  // namespace

void ReadSetupHead(ValueReader& r, int car)
{
    // Reads the first nine values of CarSetupValues in their order. The five speed and wear
    // figures are held to 0..1000.
    r.Int(g_CarStartSpeed[car], 0, 1000);
    r.Int(g_CarAccel[car], 0, 1000);
    r.Int(g_CarDecel[car], 0, 1000);
    r.Int(g_CarTopSpeed[car], 0, 1000);
    r.Int(g_CarWearPerLap[car], 0, 1000);
    r.Bool(g_CarIsComputer[car]);
    r.Int(g_CarExtraProfile[car]);
    r.Int(g_CarRaceProfile[car]);
    r.Int(g_CarLapProfile[car]);
}

void ReadSetupTail(ValueReader& r, int car)
{
    // Names no longer than the name boxes take and the race files read back.
    r.Text(g_DriverName[car], vdata::kMaxNameLength);
    r.Int(g_CarDRM[car]);
    r.Text(g_CarTeam[car], vdata::kMaxNameLength);
    r.Int(g_RiskStartSpeed[car], 0, 100);
    r.Int(g_RiskCornering[car], 0, 100);
    r.Int(g_RiskDecel[car], 0, 100);
    r.Int(g_RiskCollisionAvoid[car], 0, 100);
    r.Int(g_RiskAccel[car], 0, 100);
    r.Int(g_RiskTopSpeed[car], 0, 100);
}

void ReadRaceState(ValueReader& r, int c)
{
    // Reads the 25 values after the car number of a "[SIPC]" line, in the order SpeedBlockLines
    // writes them. A change on either side must be made on both.
    r.Bool(g_CarEngineDamage[c]);
    r.Bool(g_CarBrakeDamage[c]);
    r.Int(g_CarAvgSpeedTurns[c]);
    r.Double(g_CarAvgSpeed[c]);
    r.Int(g_CarStatus[c]);
    r.Int(g_CarLap[c], 0, vdata::kMaxLaps + 1);
    r.Bool(g_CarOutOfRace[c]);
    r.Int(g_RunningOrder[c], 0, kCars);
    r.Int(g_CarSlipTarget[c], 0, kCars);
    // Progress only orders the cars: any whole number is harmless.
    r.Long(g_CarProgress[c], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    r.Int(g_CarLane[c], 0, 6);
    r.Int(g_CarSpace[c], 0, vdata::kMaxSpaces);
    r.Int(g_CarWearsLeft[c]);
    r.Int(g_CarPrevSpeed[c], 0, 1000);
    r.Int(g_CarApexCurve[c], 0, vdata::kMaxApexCurves);
    r.Int(g_CarApexLimit[c]);
    r.Int(g_CarApexEntrySpeed[c]);
    r.Int(g_CarCornerCheckMark[c]);
    r.Bool(g_CarApexEntered[c]);
    r.Int(g_CarCornerLimitHeld[c]);
    r.Int(g_CarSpeed[c], 0, 1000);
    r.Int(g_CarCornerExcessPaid[c]);
    r.Bool(g_CarApexBonusUsed[c]);
    r.Double(g_CarLapTurns[c]);
    r.Double(g_CarMoves[c]);
}

QString PeerCarPicture(const QString& picture, const QString& kept)
{
    // The name is the pictures' common stem; the race view adds the facing and ".gif". A name that climbs out of
    // the cars folder, or names no pictures here, would only draw garbage names: the car keeps the one it had.
    if (picture.trimmed().isEmpty())
        return kept;
    // The trimmed name must resolve inside the cars folder; otherwise the car keeps its picture.
    const auto inside = platform::ResolveInFolder(g_CarsFolder, picture.trimmed());
    if (!inside)
        return kept;
    // Looks for the stem's "0.gif" without regard to case. When found, the found path minus
    // "0.gif" is returned, so the stored stem carries the spelling found on disk.
    const QString first = platform::FindCaseInsensitive(*inside + "0.gif", g_CarsFolder);
    if (!QFileInfo(first).isFile())
        return kept;
    return first.chopped(int(QStringLiteral("0.gif").size()));
}

bool ReadCRSValues(int car, const QString& params)
{
    if (car < 1 || car > kCars)
        return false;
    const QStringList values = params.split(',');
    // A driver is named: a name that shows nothing, blanks or controls alone, is refused as one too long is.
    if (values.size() != 22 || !NamesSomeone(values[10]))
        return false;
    ValueReader r(values);
    ReadSetupHead(r, car);
    // The picture is only held here. It is stored after every read has passed, so a bad record
    // leaves the car's picture too.
    const QString picture = r.Next().trimmed();
    ReadSetupTail(r, car);
    r.Int(g_CarPitStrategy[car]);
    r.Double(g_CarProfileA[car]);
    r.Double(g_CarProfileB[car]);
    if (!r.Ok())
        return false;
    std::vector<std::function<void()>> steps;
    r.Apply(steps);
    Run(steps);
    // g_CarGraphicName keeps the name as the peer sent it, while g_CarGraphic gets only a checked
    // stem or the car's old one.
    g_CarGraphicName = picture;
    g_CarGraphic[car] = PeerCarPicture(picture, g_CarGraphic[car]);
    return true;
}

bool ApplySpeedBlock(int expectedCar, const QStringList& lines)
{
    if (expectedCar < 1 || expectedCar > kCars || lines.size() < 4)
        return false;
    const QString car = QString::number(expectedCar);
    std::vector<QStringList> v;
    // Each of the first four lines must begin with the expected car number. Lines after the fourth
    // are not read here.
    for (int k = 0; k < 4; ++k) {
        v.push_back(lines[k].split(','));
        if (v.back().value(0).trimmed() != car)
            return false;
    }
    const int c = expectedCar;
    if (v[0].size() != 3 || v[1].size() < 20 || v[2].size() != 26 || v[3].size() != 17)
        return false;
    std::vector<std::function<void()>> steps;
    bool ok = true;
    // Each line is read without its car field. ok gathers every line's result, so one bad line in
    // "[SIPD]" also keeps the "[SIPA]" values from being applied.
    const auto read = [&](const QStringList& values, auto body) {
        ValueReader r(values.mid(1));
        body(r);
        ok = ok && r.Ok();
        r.Apply(steps);
    };
    read(v[0], [&](ValueReader& r) {
        r.Int(g_CarPrevSpeed[c], 0, 1000);
        r.Int(g_CarSpeed[c], 0, 1000);
    });
    // Only the car number and the first 19 set-up values are read; the padding fields after them
    // are ignored.
    read(v[1].mid(0, 20), [&](ValueReader& r) {
        ReadSetupHead(r, c);
        r.Next();  // the host keeps the picture it has for the car
        ReadSetupTail(r, c);
    });
    read(v[2], [&](ValueReader& r) { ReadRaceState(r, c); });
    read(v[3], [&](ValueReader& r) {
        r.Int(g_CarStintLaps[c]);
        r.Int(g_CarStintLapsLeft[c]);
        r.Int(g_CarPitStrategy[c]);
        r.Double(g_CarProfileA[c]);
        r.Double(g_CarProfileB[c]);
        r.Bool(g_CarInPit[c]);
        for (int f = 1; f <= 10; ++f)
            r.Int(g_PitTable[c][f]);
    });
    if (!ok)
        return false;
    Run(steps);
    g_CurrentCar = int16_t(c);
    g_CarPrevSpeed[c] = g_CarSpeed[c];
    return true;
}

}  // namespace online
