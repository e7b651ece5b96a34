/* The pricing library: seven percentage calculations exported by name for
 * any caller that loads libbalcora32.so. Money goes in and out in currency
 * units (12.3456), read to four decimals; every result is the program's own
 * exact computation (core::pricing) given back as a number.
 *
 * A zero base or zero total cost gives 0. An argument that is not a finite
 * number, or beyond the program's largest amount, gives NaN. */
#ifndef BALCORA32_H
#define BALCORA32_H

#if defined(BALCORA32_BUILDING)
#define BALCORA32_API __attribute__((visibility("default")))
#else
#define BALCORA32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* base × percentage / 100 */
BALCORA32_API double CalculaVL_ACRESCIMO(double base, double percentage);
/* amount × 100 / base */
BALCORA32_API double CalculaPCT_ACRESCIMO(double base, double amount);
/* total cost × profit percentage / 100 */
BALCORA32_API double CalculaVL_LPU_Com_PCT_LPU_Informado(double totalCost, double profitPercentage);
/* sale price − total cost */
BALCORA32_API double CalculaVL_LPU(double salePrice, double totalCost);
/* profit × 100 / total cost */
BALCORA32_API double CalculaPCT_LPU(double profit, double totalCost);
/* the same as CalculaVL_ACRESCIMO */
BALCORA32_API double CalculaVL_ACRESCIMO_QUALQUER(double base, double percentage);
/* the same as CalculaPCT_ACRESCIMO */
BALCORA32_API double CalculaPCT_ACRESCIMO_QUALQUER(double base, double amount);

#ifdef __cplusplus
}
#endif

#endif
