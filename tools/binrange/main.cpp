// vemo-binrange: writes the BIN-range tree file from the readable ranges table.
//   vemo-binrange <ranges.txt> <BINRangeFile.json>
#include "tools/binrange/BinRangeGenerator.h"

#include <fstream>
#include <iostream>
#include <iterator>

// Reads the whole table into memory, converts it and only then opens the output, so a table that
// is rejected leaves an existing output file untouched; exit status 2 means wrong usage, 1 a
// failed step.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vemo-binrange <ranges.txt> <BINRangeFile.json>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    try {
        text = binrange::generateText(table);
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    // A failed open is not tested here: it sets the stream's fail state, the insertion then does
    // nothing, and the check below reports it.
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
