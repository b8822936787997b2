#pragma once
// TLetras: an amount of money in Spanish words, lower case, for printed return vouchers.
#include <string>

class TLetras {
public:
    TLetras();

    bool Masculino = true;   // gender of the counted noun: "un"/"-cientos" or "una"/"-cientas"
    long double Numero = 0;  // the amount; EnLetras leaves its absolute value here
    char Separador;          // decimal separator, kept for the forms; the conversion ignores it
    std::string Moneda;      // word after the whole part ("Euro")
    std::string Centavos;    // word after the cents ("Centimos")

    std::string EnLetras();

private:
    std::string unit(int n) const;
    std::string tens(int n) const;
    std::string hundreds(int n) const;
    std::string thousands(long long t) const;
    std::string bigUnit(unsigned long long v, unsigned long long scale, const char* one, const char* many,
                        std::string (TLetras::*rest)(unsigned long long) const) const;
    std::string belowMillion(unsigned long long v) const;
    std::string millions(unsigned long long v) const;
    std::string billions(unsigned long long v) const;
    std::string trillions(unsigned long long v) const;
};
