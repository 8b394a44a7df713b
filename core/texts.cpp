/*
 * Builds the German sentences that the core hands back for announcing a finished action and for
 * answering the command line. The announcement functions turn their numbers into text through
 * integerText. The command-line messages pass the offending argument through quoted first, and
 * usage joins the fixed head to whichever platform paragraph the caller chose.
 */
#include "texts.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "board.h"
#include "factorization.h"
#include "text_conversions.h"

namespace apqr::texts {

std::string boardBuilt(int m, int quadraticResidues) {
    // The factors as the factorization box shows them, spoken as words.
    const std::vector<std::int64_t> factors = primeFactors(m);
    std::string factorsSpoken;
    // A single entry from primeFactors means m is prime, so the word for prime replaces the list.
    // Otherwise each entry is joined to the next by " mal ".
    if (factors.size() == 1) {
        factorsSpoken = "Primzahl";
    } else {
        for (std::size_t i = 0; i < factors.size(); ++i) {
            if (i > 0) factorsSpoken += " mal ";
            factorsSpoken += integerText(static_cast<double>(factors[i]));
        }
    }
    return "Tafel für m = " + integerText(m) + " (" + factorsSpoken +
           "): " + integerText(quadraticResidues) + " quadratische Reste.";
}

std::string progressionFound(int m, int d, int a) {
    std::string text = "Progression mit d = " + integerText(d) + " ab " + integerText(a) + ":";
    // Four terms, k = 0 to 3, each reduced modulo m by progressionTerm. For example, a = 1, d = 4,
    // m = 8 gives 1, 5, 1, 5.
    for (int k = 0; k <= 3; ++k) {
        text += k == 0 ? " " : ", ";
        text += integerText(progressionTerm(a, d, k, m));
    }
    return text + ".";
}

std::string progressionsMarked(double d, int count) {
    std::string text = "d = " + integerText(d) + ": ";
    // Zero gets its own sentence. One takes the singular and every other count the plural.
    if (count == 0) return text + "keine Progression.";
    return text + integerText(count) + (count == 1 ? " Progression" : " Progressionen") +
           " markiert.";
}

std::string scanEnded(ScanEnd end, int m) {
    switch (end) {
        case ScanEnd::OnlyTrivial:
            return "Suchlauf beendet: m = " + integerText(m) + " hat nur triviale Progressionen.";
        case ScanEnd::Stopped:
            return "Suchlauf angehalten bei m = " + integerText(m) + ".";
        case ScanEnd::EndOfRange:
            // EndOfRange, like any unlisted value, leaves the switch and takes the sentence below.
            break;
    }
    return "Suchlauf am Ende des Bereichs: m = " + integerText(m) + ".";
}

namespace {

// An argument as typed, in German quotes. Control characters become "?", so
// that an argument cannot move the cursor or recolour the user's terminal.
std::string quoted(std::string_view argument) {
    std::string text = "„";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and DEL are replaced. Bytes from 0x80 up pass unchanged, so the
        // bytes of a UTF-8 character stay intact.
        text += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return text + "“";
}

}  // namespace

std::string usage(std::string_view qtOptionsHelp) {
    // The head always comes first. The platform paragraph, which the caller picks, closes the help
    // text.
    return std::string(kUsageHead).append(qtOptionsHelp);
}

std::string unknownOption(std::string_view option) {
    return "apqr: unbekannte Option " + quoted(option);
}

std::string optionWithoutValue(std::string_view option) {
    return "apqr: der Option " + quoted(option) + " fehlt ihr Wert";
}

std::string unexpectedArgument(std::string_view argument) {
    return "apqr: unerwartetes Argument " + quoted(argument) +
           "; m und d stellt man im Fenster ein";
}

}  // namespace apqr::texts
