#include "array_file.h"

int64_t ArrayInfo::rowValues() const {
    int64_t values = 1;
    for (std::size_t a = 1; a < shape.size(); ++a) values *= shape[a];
    return values;
}

std::string ArrayInfo::described() const {
    std::string text = name + " (";
    for (std::size_t a = 0; a < shape.size(); ++a) text += (a ? ", " : "") + std::to_string(shape[a]);
    return text + (shape.size() == 1 ? ",)" : ")");
}
