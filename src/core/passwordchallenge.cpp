#include "passwordchallenge.h"

#include "numtext.h"

#include <array>

namespace script {

namespace {

constexpr int ChallengeSize = 5;

bool isSeparator(char c)
{
    return c == ' ' || c == '\r';
}

} // namespace

std::optional<QByteArray> answerChallenge(QByteArrayView block, QByteArrayView password)
{
    qsizetype i = 0;
    const qsizetype n = block.size();
    while (i < n && block[i] == ' ')
        ++i;
    while (i < n && block[i] != ' ') // the prompt word is no part of the challenge
        ++i;

    std::array<int, ChallengeSize> positions{};
    int count = 0; // numbers in the current run; above five the run is void until it ends
    auto runIsChallenge = [&count] { return count == ChallengeSize; };
    while (i < n) {
        while (i < n && isSeparator(block[i]))
            ++i;
        if (i >= n)
            break;
        qsizetype end = i;
        while (end < n && !isSeparator(block[end]))
            ++end;
        const int value = atoiPrefix(block.sliced(i, end - i));
        i = end;
        if (value == 0) {
            if (runIsChallenge())
                break;
            count = 0;
            continue;
        }
        if (count < ChallengeSize)
            positions[count] = value;
        if (count <= ChallengeSize)
            ++count;
    }
    if (!runIsChallenge())
        return std::nullopt;

    QByteArray answer;
    for (const int position : positions)
        answer += (position >= 1 && position <= password.size()) ? password[position - 1]
                                                                 : OutsidePassword;
    // QUIRK: always a CR, whatever the link's line end.
    answer += '\r';
    return answer;
}

} // namespace script
