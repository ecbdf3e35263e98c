// encoded-sample: a hosts file that carries the uuencoded worm copy of the encoded-file table.
#include <fstream>

#include "tools/encoded_sample/encoded_sample.h"
#include "tools/scrubwell-sigtool/sigtool.h"

namespace sigtool {

int EncodedSampleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto sample = encsample::BuildBuiltInEncodedSample();
    if (!sample) {
        err << "scrubwell-sigtool: no sample: " << sample.error() << "\n";
        return 1;
    }
    std::ofstream file(args[0], std::ios::binary | std::ios::trunc);
    file << *sample;
    file.close();
    if (!file) {
        err << "scrubwell-sigtool: " << args[0] << ": cannot be written\n";
        return 1;
    }
    out << args[0] << "\t" << sample->size() << " bytes\n";
    return 0;
}

} // namespace sigtool
