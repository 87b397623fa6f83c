/*
 * Rethrows the stored exception so that the catch clauses can sort it by type; the pointer passed
 * in must not be null.
 */
#include "exceptionmessage.h"

#include "solver/puzzlereader.h"
#include "textconversion.h"

namespace veltrum {

QString exceptionMessage(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const ConversionError& error) {
        return fromCp932(error.readableMessage());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

} // namespace veltrum
