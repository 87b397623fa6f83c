// The integers of exact evaluation once a value outgrows 128 bits: GMP natively, and
// Boost.Multiprecision (header-only) where GMP is not built, as in the WebAssembly build. Both
// are exact, so both give the same verdicts.
#pragma once

#if defined(VELTRUM_BIGNUMBER_BOOST)
#include <boost/multiprecision/cpp_int.hpp>
#else
#include <gmpxx.h>
#endif

namespace veltrum::equation::detail {

#if defined(VELTRUM_BIGNUMBER_BOOST)

using BigNumber = boost::multiprecision::cpp_int;

// left /= right when right divides it; false (left unchanged) when right is 0 or leaves a
// remainder.
inline bool divideExactly(BigNumber& left, const BigNumber& right) {
    if (right == 0) {
        return false;
    }
    BigNumber quotient;
    BigNumber remainder;
    boost::multiprecision::divide_qr(left, right, quotient, remainder);
    if (remainder != 0) {
        return false;
    }
    left = std::move(quotient);
    return true;
}

#else

using BigNumber = mpz_class;

inline bool divideExactly(BigNumber& left, const BigNumber& right) {
    if (right == 0 || !mpz_divisible_p(left.get_mpz_t(), right.get_mpz_t())) {
        return false;
    }
    mpz_divexact(left.get_mpz_t(), left.get_mpz_t(), right.get_mpz_t());
    return true;
}

#endif

} // namespace veltrum::equation::detail
