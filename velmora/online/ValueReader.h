#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "velmora/online/ChatProtocol.h"

namespace online {

// Values of one received list, checked one by one; every setter is kept until the whole block is sound.
class ValueReader {
public:
    explicit ValueReader(const QStringList& values) : m_values(values) {}
    bool Ok() const { return m_ok; }
    // The value (from 1) that was found unsound first; 0 when all were sound.
    int FailedAt() const { return m_failedAt; }

    template <class T>
    void Int(T& target, int lo = -32768, int hi = 32767)
    {
        const auto v = ParseInt(Next());
        if (!v || *v < lo || *v > hi)
            return Fail();
        m_apply.push_back([&target, x = *v] { target = T(x); });
    }
    void Long(int32_t& target, int lo, int hi)
    {
        const auto v = ParseLong(Next());
        if (!v || *v < lo || *v > hi)
            return Fail();
        m_apply.push_back([&target, x = *v] { target = x; });
    }
    void Bool(bool& target)
    {
        const auto v = ParseBool(Next());
        if (!v)
            return Fail();
        m_apply.push_back([&target, x = *v] { target = x; });
    }
    void Double(double& target)
    {
        const auto v = ParseDouble(Next());
        if (!v)
            return Fail();
        m_apply.push_back([&target, x = *v] { target = x; });
    }
    void Text(QString& target)
    {
        m_apply.push_back([&target, x = Next()] { target = x; });
    }
    // A text of at most `longest` letters: a longer one is unsound.
    void Text(QString& target, qsizetype longest)
    {
        QString x = Next();
        if (x.size() > longest)
            return Fail();
        m_apply.push_back([&target, x = std::move(x)] { target = x; });
    }
    QString Next()
    {
        if (m_at >= m_values.size()) {
            Fail();
            return QString();
        }
        return m_values[m_at++];
    }
    // A setter of the caller's own, kept with the others.
    void Keep(std::function<void()> step) { m_apply.push_back(std::move(step)); }
    // The caller found a value unsound.
    void Invalid() { Fail(); }
    void Apply(std::vector<std::function<void()>>& into) { into.insert(into.end(), m_apply.begin(), m_apply.end()); }

private:
    void Fail()
    {
        if (m_ok)
            m_failedAt = m_at;
        m_ok = false;
    }
    QStringList m_values;
    int m_at = 0;
    bool m_ok = true;
    int m_failedAt = 0;
    std::vector<std::function<void()>> m_apply;
};

// The values of a car's set-up as the race-data messages carry them: values 1..9, then (after the picture, which
// is the caller's) 11..19.
void ReadSetupHead(ValueReader& r, int car);
void ReadSetupTail(ValueReader& r, int car);
// The 25 values of a car's race state, in the order of the race-state record, each held to its range.
void ReadRaceState(ValueReader& r, int car);

// Runs the setters that a reader kept, in their order.
inline void Run(std::vector<std::function<void()>>& steps)
{
    for (auto& s : steps)
        s();
}

}  // namespace online
