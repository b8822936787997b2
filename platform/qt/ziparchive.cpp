#include "platform/qt/ziparchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include <unzip.h>
#include <zip.h>
#include <zlib.h>

#include "platform/core/files.h"

namespace fs = std::filesystem;

namespace platform::qt {

namespace {

constexpr std::size_t kBloque = 1 << 20;
// What zlib makes of a block: room for a whole block and deflate's worst-case growth. One
// per archive, shared by its entries: a shop's backup holds dozens of small files, and a
// fresh megabyte cleared for each of them cost more than their data.
constexpr std::size_t kSalida = kBloque + 1024;

struct Pendiente {
    fs::path ruta;       // the file on disk
    std::string nombre;  // its entry name
    std::uintmax_t tamano = 0;
};

bool cancelado(const ZipProgreso& p) { return p.cancelar && *p.cancelar; }

// Counts bytes over the whole run and reports both percentages.
class Avance {
public:
    Avance(const ZipProgreso& p, std::uintmax_t total) : p_(p), total_(total) {}
    void empieza(const std::string& nombre, std::uintmax_t tamano)
    {
        nombre_ = nombre;
        tamano_ = tamano;
        hecho_ = 0;
        avisar();
    }
    void suma(std::uintmax_t n)
    {
        hecho_ += n;
        global_ += n;
        avisar();
    }

private:
    void avisar() const
    {
        if (p_.alArchivo) p_.alArchivo(nombre_, tamano_ ? 100.0 * double(hecho_) / double(tamano_) : 100.0);
        if (p_.alTotal) p_.alTotal(total_ ? 100.0 * double(global_) / double(total_) : 100.0);
    }
    const ZipProgreso& p_;
    std::uintmax_t total_;
    std::uintmax_t global_ = 0;
    std::string nombre_;
    std::uintmax_t tamano_ = 0;
    std::uintmax_t hecho_ = 0;
};

// The traditional PKWARE encryption (the application note's three keys). minizip's own is
// not used: its keys are C longs, which on 64-bit Linux carry bits past 32 and make
// archives no other tool can open.
class ClaveZip {
public:
    explicit ClaveZip(const std::string& clave)
    {
        for (unsigned char c : clave) actualizar(c);
    }
    unsigned char cifrar(unsigned char c)
    {
        const unsigned char r = c ^ flujo();
        actualizar(c);
        return r;
    }
    unsigned char descifrar(unsigned char c)
    {
        const unsigned char r = c ^ flujo();
        actualizar(r);
        return r;
    }

private:
    static std::uint32_t crc(std::uint32_t c, unsigned char b)
    {
        return static_cast<std::uint32_t>(get_crc_table()[(c ^ b) & 0xff]) ^ (c >> 8);
    }
    unsigned char flujo() const
    {
        const std::uint32_t t = (k2_ | 2) & 0xffff;
        return static_cast<unsigned char>(((t * (t ^ 1)) >> 8) & 0xff);
    }
    void actualizar(unsigned char c)
    {
        k0_ = crc(k0_, c);
        k1_ = (k1_ + (k0_ & 0xff)) * 134775813u + 1;
        k2_ = crc(k2_, static_cast<unsigned char>(k1_ >> 24));
    }
    std::uint32_t k0_ = 0x12345678u, k1_ = 0x23456789u, k2_ = 0x34567890u;
};

constexpr int kCabeceraCifrado = 12;

// A unique file "<folder>/.<name>.XXXXXX" (never matching "*.zip" or the name itself).
std::string temporalJunto(const fs::path& destino, int* fd)
{
    std::string plantilla = (destino.parent_path() / ("." + destino.filename().string() + ".XXXXXX")).string();
    *fd = ::mkstemp(plantilla.data());
    if (*fd < 0) return {};
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::fchmod(*fd, 0666 & ~mascara);
    return plantilla;
}

// ---- writing ----

std::vector<Pendiente> reunir(const fs::path& base, const std::vector<std::string>& mascaras, const fs::path& excluida,
                              const std::function<bool(const std::string&)>& admitir, bool* ok)
{
    std::vector<Pendiente> todos;
    std::error_code ec;
    // Links are followed (a year folder moved elsewhere and linked back is the shop's
    // data all the same); a folder reached twice is a loop, and a dead link fails too:
    // nothing is left out without a word.
    fs::recursive_directory_iterator it(base, fs::directory_options::follow_directory_symlink, ec), fin;
    if (ec) {
        *ok = false;
        return {};
    }
    std::set<fs::path> carpetas{fs::canonical(base, ec)};
    for (; it != fin; it.increment(ec)) {
        if (ec) {
            *ok = false;
            return {};
        }
        const fs::file_status st = it->status(ec);
        if (ec || !fs::exists(st)) {
            *ok = false;
            return {};
        }
        if (fs::is_directory(st)) {
            if (!carpetas.insert(fs::canonical(it->path(), ec)).second || ec) {
                *ok = false;
                return {};
            }
            continue;
        }
        if (!fs::is_regular_file(st)) continue;
        if (fs::equivalent(it->path(), excluida, ec)) continue;
        Pendiente p;
        p.ruta = it->path();
        // By the path walked, not the link's target: a linked year folder keeps its name.
        p.nombre = it->path().lexically_relative(base).generic_string();
        p.tamano = it->file_size(ec);
        if (admitir && !admitir(p.nombre)) continue;
        todos.push_back(std::move(p));
    }
    std::sort(todos.begin(), todos.end(), [](const Pendiente& a, const Pendiente& b) { return a.nombre < b.nombre; });
    std::vector<Pendiente> elegidos;
    std::set<std::string> yaPuestos;
    for (const std::string& mascara : mascaras)
        for (const Pendiente& p : todos)
            if (platform::wildcardMatch(mascara, p.ruta.filename().string()) && yaPuestos.insert(p.nombre).second)
                elegidos.push_back(p);
    return elegidos;
}

zip_fileinfo fechaEntrada(const fs::path& ruta)
{
    zip_fileinfo zi{};
    struct stat st;
    std::time_t t = ::stat(ruta.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    zi.tmz_date.tm_sec = tm.tm_sec;
    zi.tmz_date.tm_min = tm.tm_min;
    zi.tmz_date.tm_hour = tm.tm_hour;
    zi.tmz_date.tm_mday = tm.tm_mday;
    zi.tmz_date.tm_mon = tm.tm_mon;
    zi.tmz_date.tm_year = tm.tm_year + 1900;
    return zi;
}

// The CRC the encryption header needs before the entry's data is written.
bool crcDe(const fs::path& ruta, std::vector<unsigned char>& buf, uLong* crc, const ZipProgreso& p)
{
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (!f) return false;
    uLong c = crc32(0L, Z_NULL, 0);
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        c = crc32(c, buf.data(), static_cast<uInt>(n));
        if (cancelado(p)) break;
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    *crc = c;
    return ok;
}

// Writes the entry raw: deflated here, encrypted here, handed to minizip as stored bytes
// with the encryption flag set.
class Escritor {
public:
    // `salida`: the archive's output buffer, kSalida bytes.
    Escritor(zipFile zf, const ZipOpciones& o, std::vector<unsigned char>& salida)
        : zf_(zf), clave_(claveDe(o.clave)), salida_(salida)
    {
        deflateInit2(&z_, o.nivel, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    }
    ~Escritor() { deflateEnd(&z_); }
    bool empezar(uLong crc)
    {
        if (!clave_) return true;
        unsigned char cab[kCabeceraCifrado];
        std::random_device azar;
        for (int i = 0; i < kCabeceraCifrado - 2; ++i) cab[i] = static_cast<unsigned char>(azar());
        cab[10] = static_cast<unsigned char>((crc >> 16) & 0xff);
        cab[11] = static_cast<unsigned char>((crc >> 24) & 0xff);
        return escribir(cab, kCabeceraCifrado);
    }
    bool comprimir(const unsigned char* datos, std::size_t n, bool fin)
    {
        z_.next_in = const_cast<Bytef*>(datos);
        z_.avail_in = static_cast<uInt>(n);
        int r;
        do {
            z_.next_out = salida_.data();
            z_.avail_out = static_cast<uInt>(salida_.size());
            r = deflate(&z_, fin ? Z_FINISH : Z_NO_FLUSH);
            if (r == Z_STREAM_ERROR) return false;
            const std::size_t hechos = salida_.size() - z_.avail_out;
            if (hechos && !escribir(salida_.data(), hechos)) return false;
        } while (z_.avail_out == 0 || (fin && r != Z_STREAM_END));
        return true;
    }

private:
    bool escribir(unsigned char* p, std::size_t n)
    {
        if (clave_)
            for (std::size_t i = 0; i < n; ++i) p[i] = clave_->cifrar(p[i]);
        return zipWriteInFileInZip(zf_, p, static_cast<unsigned>(n)) == ZIP_OK;
    }
    zipFile zf_;
    std::optional<ClaveZip> clave_;
    z_stream z_{};
    std::vector<unsigned char>& salida_;
    static std::optional<ClaveZip> claveDe(const std::string& c)
    {
        return c.empty() ? std::nullopt : std::optional<ClaveZip>(c);
    }
};

ZipResultado anadir(zipFile zf, const Pendiente& e, const ZipOpciones& o, std::vector<unsigned char>& buf,
                    std::vector<unsigned char>& salida, Avance& avance)
{
    uLong crc = 0;
    if (!crcDe(e.ruta, buf, &crc, o.progreso)) return ZipResultado::ErrorLectura;
    if (cancelado(o.progreso)) return ZipResultado::Cancelado;
    std::FILE* f = std::fopen(e.ruta.c_str(), "rb");
    if (!f) return ZipResultado::ErrorLectura;
    const zip_fileinfo zi = fechaEntrada(e.ruta);
    avance.empieza(e.nombre, e.tamano);
    const bool cifrada = !o.clave.empty();
    if (zipOpenNewFileInZip4_64(zf, e.nombre.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, o.nivel, 1,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, cifrada ? 1 : 0,
                                0) != ZIP_OK) {
        std::fclose(f);
        return ZipResultado::ErrorEscritura;
    }
    Escritor escritor(zf, o, salida);
    ZipResultado r = escritor.empezar(crc) ? ZipResultado::Ok : ZipResultado::ErrorEscritura;
    uLong crcLeido = crc32(0L, Z_NULL, 0);
    std::uintmax_t leidos = 0;
    std::size_t n;
    while (r == ZipResultado::Ok && (n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        crcLeido = crc32(crcLeido, buf.data(), static_cast<uInt>(n));
        leidos += n;
        if (!escritor.comprimir(buf.data(), n, false)) {
            r = ZipResultado::ErrorEscritura;
            break;
        }
        avance.suma(n);
        if (cancelado(o.progreso)) r = ZipResultado::Cancelado;
    }
    if (r == ZipResultado::Ok && std::ferror(f)) r = ZipResultado::ErrorLectura;
    // A file that changed between the two readings would carry a wrong check byte.
    if (r == ZipResultado::Ok && crcLeido != crc) r = ZipResultado::ErrorLectura;
    if (r == ZipResultado::Ok && !escritor.comprimir(nullptr, 0, true)) r = ZipResultado::ErrorEscritura;
    std::fclose(f);
    if (zipCloseFileInZipRaw(zf, static_cast<uLong>(leidos), crc) != ZIP_OK && r == ZipResultado::Ok)
        r = ZipResultado::ErrorEscritura;
    return r;
}

bool asentar(const std::string& temporal)
{
    const int fd = ::open(temporal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// ---- reading ----

struct Entrada {
    std::string nombre;  // normalised: "/" separators
    bool carpeta = false;
    std::uintmax_t tamano = 0;
    unsigned long bandera = 0, metodo = 0, crc = 0, fecha = 0;
};

std::string normalizar(std::string n)
{
    std::replace(n.begin(), n.end(), '\\', '/');
    return n;
}

bool leerIndice(unzFile uf, std::vector<Entrada>& entradas)
{
    int r = unzGoToFirstFile(uf);
    while (r == UNZ_OK) {
        // The name's length comes first, so a name of any length is read whole.
        unz_file_info info;
        if (unzGetCurrentFileInfo(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
        std::string nombre(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo(uf, &info, nombre.data(), static_cast<uLong>(nombre.size()), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            return false;
        nombre.resize(info.size_filename);
        Entrada e;
        e.nombre = normalizar(std::move(nombre));
        e.carpeta = !e.nombre.empty() && e.nombre.back() == '/';
        e.tamano = info.uncompressed_size;
        e.bandera = info.flag;
        e.metodo = info.compression_method;
        e.crc = info.crc;
        e.fecha = info.dosDate;
        entradas.push_back(std::move(e));
        r = unzGoToNextFile(uf);
    }
    return r == UNZ_END_OF_LIST_OF_FILE;
}

// An entry's name the folder can hold: each part within the file system's name length,
// the whole path within its path length. Checked before anything is created, so a name
// the system would refuse half-way changes nothing.
bool cabeEnCarpeta(const fs::path& raiz, const std::string& nombre)
{
    long maxNombre = ::pathconf(raiz.c_str(), _PC_NAME_MAX);
    long maxRuta = ::pathconf(raiz.c_str(), _PC_PATH_MAX);
    if (maxNombre <= 0) maxNombre = NAME_MAX;
    if (maxRuta <= 0) maxRuta = PATH_MAX;
    if (raiz.native().size() + 1 + nombre.size() >= static_cast<std::size_t>(maxRuta)) return false;
    std::size_t inicio = 0;
    while (inicio < nombre.size()) {
        std::size_t fin = nombre.find('/', inicio);
        if (fin == std::string::npos) fin = nombre.size();
        if (fin - inicio > static_cast<std::size_t>(maxNombre)) return false;
        inicio = fin + 1;
    }
    return true;
}

std::string minusculas(std::string n)
{
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
}

// Two file entries that land on one file (names compared as the folder finds them,
// whatever the case) would leave whichever came last, and a file entry whose name is also
// a folder of another entry could take neither place: such an archive is refused.
bool sinRepetidas(const std::vector<Entrada>& entradas)
{
    std::set<std::string> ficheros, carpetas;
    for (const Entrada& e : entradas) {
        const std::string nombre = minusculas(e.nombre);
        for (std::size_t barra = nombre.find('/'); barra != std::string::npos; barra = nombre.find('/', barra + 1))
            carpetas.insert(nombre.substr(0, barra));
        if (!e.carpeta && !ficheros.insert(nombre).second) return false;
    }
    for (const std::string& f : ficheros)
        if (carpetas.count(f)) return false;
    return true;
}

// The same against what the folder already holds, for the entries that take part: a
// file entry where a folder stands, or a folder of an entry where a file stands.
bool cabenEnDisco(const fs::path& raiz, const std::vector<Entrada>& entradas,
                  const std::function<bool(const std::string&)>& admitir)
{
    std::error_code ec;
    for (const Entrada& e : entradas) {
        if (e.carpeta || (admitir && !admitir(e.nombre))) continue;
        const fs::path destino = platform::findExisting((raiz / e.nombre).string());
        if (fs::is_directory(destino, ec)) return false;
        for (fs::path c = destino.parent_path(); c != raiz && !c.empty(); c = c.parent_path())
            if (fs::exists(fs::symlink_status(c, ec)) && !fs::is_directory(c, ec)) return false;
    }
    return true;
}

// Everything written so far, undone on failure.
struct Restauracion {
    std::vector<std::pair<std::string, fs::path>> temporales;  // temporary file, its place
    std::vector<fs::path> carpetasNuevas;

    void deshacer()
    {
        for (const auto& t : temporales) ::unlink(t.first.c_str());
        std::error_code ec;
        for (auto it = carpetasNuevas.rbegin(); it != carpetasNuevas.rend(); ++it) fs::remove(*it, ec);  // only if empty
    }
};

bool dentroDe(const fs::path& raiz, const fs::path& ruta)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(ruta, ec);
    if (ec) return false;
    auto r = raiz.begin();
    auto p = real.begin();
    for (; r != raiz.end(); ++r, ++p)
        if (p == real.end() || *r != *p) return false;
    return true;
}

// Creates the folders of `carpeta` below `raiz` that are missing, remembering them.
bool crearCarpetas(const fs::path& raiz, const fs::path& carpeta, Restauracion& rest)
{
    std::vector<fs::path> faltan;
    for (fs::path c = carpeta; c != raiz && !c.empty() && !fs::exists(fs::symlink_status(c)); c = c.parent_path())
        faltan.push_back(c);
    for (auto it = faltan.rbegin(); it != faltan.rend(); ++it) {
        std::error_code ec;
        if (!fs::create_directory(*it, ec) && ec) return false;
        rest.carpetasNuevas.push_back(*it);
    }
    return fs::is_directory(carpeta) && dentroDe(raiz, carpeta);
}

// Where an entry goes: existing folders and files found whatever the case of their names.
fs::path destinoDe(const fs::path& raiz, const std::string& nombre)
{
    return fs::path(platform::findExisting((raiz / nombre).string()));
}

// Reads the entry's stored bytes, decrypts and inflates them here and checks its CRC and
// length; the bytes go to `fd`.
class Lector {
public:
    // `salida`: the archive's output buffer, kSalida bytes.
    Lector(const Entrada& e, const std::string& clave, std::vector<unsigned char>& salida) : e_(e), salida_(salida)
    {
        if (e.bandera & 1) clave_.emplace(clave);
        inflateInit2(&z_, -MAX_WBITS);
        crc_ = crc32(0L, Z_NULL, 0);
    }
    ~Lector() { inflateEnd(&z_); }

    // Takes the next stored bytes; false on a wrong password or damaged data.
    bool tomar(unsigned char* p, std::size_t n, int fd, std::uintmax_t* escritos, bool* errorEscritura)
    {
        if (clave_)
            for (std::size_t i = 0; i < n; ++i) p[i] = clave_->descifrar(p[i]);
        while (cabecera_ < kCabeceraCifrado && clave_ && n > 0) {
            if (++cabecera_ == kCabeceraCifrado) {
                // The last byte of the header repeats the CRC's (or with a trailing
                // descriptor, the time's) high byte: a wrong password shows here.
                const unsigned char esperado = static_cast<unsigned char>((e_.bandera & 8) ? (e_.fecha >> 8) & 0xff
                                                                                           : (e_.crc >> 24) & 0xff);
                if (*p != esperado) {
                    claveMala_ = true;
                    return false;
                }
            }
            ++p;
            --n;
        }
        if (n == 0) return true;
        if (e_.metodo == 0) return salir(p, n, fd, escritos, errorEscritura);
        z_.next_in = p;
        z_.avail_in = static_cast<uInt>(n);
        // Until the input is used up and zlib holds nothing more for the buffer: a buffer
        // filled to the last byte may leave output waiting inside zlib after the last input
        // byte was taken (a file of blanks just over a block long), and that output is the
        // end of the file.
        while (!fin_) {
            z_.next_out = salida_.data();
            z_.avail_out = static_cast<uInt>(salida_.size());
            const int r = inflate(&z_, Z_NO_FLUSH);
            if (r == Z_BUF_ERROR) break;  // nothing more without more input
            if (r != Z_OK && r != Z_STREAM_END) return false;
            fin_ = r == Z_STREAM_END;
            if (!salir(salida_.data(), salida_.size() - z_.avail_out, fd, escritos, errorEscritura)) return false;
            if (z_.avail_in == 0 && z_.avail_out > 0) break;
        }
        return true;
    }
    // The entry's encryption header did not match: the password is not the archive's.
    bool claveMala() const { return claveMala_; }
    bool completo() const
    {
        return (e_.metodo == 0 || fin_) && crc_ == e_.crc && total_ == e_.tamano &&
               (!clave_ || cabecera_ == kCabeceraCifrado);
    }

private:
    bool salir(const unsigned char* p, std::size_t n, int fd, std::uintmax_t* escritos, bool* errorEscritura)
    {
        // An entry stops at its declared size: data past it is refused before it is
        // written, so an archive that lies about its sizes cannot fill the disk.
        if (n > e_.tamano - total_) return false;
        crc_ = crc32(crc_, p, static_cast<uInt>(n));
        total_ += n;
        *escritos += n;
        if (n && ::write(fd, p, n) != static_cast<ssize_t>(n)) {
            *errorEscritura = true;
            return false;
        }
        return true;
    }
    const Entrada& e_;
    std::optional<ClaveZip> clave_;
    z_stream z_{};
    std::vector<unsigned char>& salida_;
    int cabecera_ = 0;
    bool claveMala_ = false;
    bool fin_ = false;
    uLong crc_ = 0;
    std::uintmax_t total_ = 0;
};

// Whether the password is the archive's, told before anything is written: each encrypted
// entry's header ends with a check byte a wrong password matches one time in 256, so the
// password is taken as wrong when fewer than half the entries match (one damaged header
// among many is damage, not a wrong password).
bool claveDelArchivo(unzFile uf, const std::vector<Entrada>& entradas, const std::string& clave)
{
    // No password at all opens no encrypted entry.
    if (clave.empty())
        return std::none_of(entradas.begin(), entradas.end(),
                            [](const Entrada& e) { return !e.carpeta && (e.bandera & 1); });
    int cifradas = 0, buenas = 0;
    int paso = unzGoToFirstFile(uf);
    for (const Entrada& e : entradas) {
        if (paso != UNZ_OK) break;
        if (!e.carpeta && (e.bandera & 1)) {
            unsigned char cab[kCabeceraCifrado];
            int metodo = 0, nivel = 0;
            if (unzOpenCurrentFile2(uf, &metodo, &nivel, 1) == UNZ_OK) {
                if (unzReadCurrentFile(uf, cab, kCabeceraCifrado) == kCabeceraCifrado) {
                    ClaveZip k(clave);
                    unsigned char ultimo = 0;
                    for (unsigned char c : cab) ultimo = k.descifrar(c);
                    const unsigned char esperado = static_cast<unsigned char>((e.bandera & 8) ? (e.fecha >> 8) & 0xff
                                                                                              : (e.crc >> 24) & 0xff);
                    ++cifradas;
                    if (ultimo == esperado) ++buenas;
                }
                unzCloseCurrentFile(uf);
            }
        }
        paso = unzGoToNextFile(uf);
    }
    return cifradas == 0 || 2 * buenas >= cifradas;
}

ZipResultado extraerUna(unzFile uf, const fs::path& raiz, const Entrada& e, const ZipOpciones& o,
                        std::vector<unsigned char>& buf, std::vector<unsigned char>& salida, Avance& avance,
                        Restauracion& rest)
{
    const fs::path destino = destinoDe(raiz, e.nombre);
    if (!crearCarpetas(raiz, e.carpeta ? destino : destino.parent_path(), rest)) return ZipResultado::ErrorEscritura;
    if (e.carpeta) return ZipResultado::Ok;
    // With a password every entry must carry it; only deflate and stored data are known.
    if ((e.bandera & 1) != (o.clave.empty() ? 0u : 1u) || (e.metodo != Z_DEFLATED && e.metodo != 0))
        return ZipResultado::DatosErroneos;
    if (fs::is_directory(fs::symlink_status(destino))) return ZipResultado::ErrorEscritura;
    int fd = -1;
    const std::string temporal = temporalJunto(destino, &fd);
    if (temporal.empty()) return ZipResultado::ErrorEscritura;
    rest.temporales.emplace_back(temporal, destino);
    int metodo = 0, nivel = 0;
    if (unzOpenCurrentFile2(uf, &metodo, &nivel, 1) != UNZ_OK) {
        ::close(fd);
        return ZipResultado::NoEsZip;
    }
    avance.empieza(e.nombre, e.tamano);
    Lector lector(e, o.clave, salida);
    ZipResultado r = ZipResultado::Ok;
    for (;;) {
        const int n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0) {
            r = n == UNZ_ERRNO ? ZipResultado::ErrorLectura : ZipResultado::DatosErroneos;
            break;
        }
        if (n == 0) break;
        std::uintmax_t escritos = 0;
        bool errorEscritura = false;
        if (!lector.tomar(buf.data(), static_cast<std::size_t>(n), fd, &escritos, &errorEscritura)) {
            r = errorEscritura       ? ZipResultado::ErrorEscritura
                : lector.claveMala() ? ZipResultado::ClaveErronea
                                     : ZipResultado::DatosErroneos;
            break;
        }
        avance.suma(escritos);
        if (cancelado(o.progreso)) {
            r = ZipResultado::Cancelado;
            break;
        }
    }
    unzCloseCurrentFile(uf);
    if (r == ZipResultado::Ok && !lector.completo()) r = ZipResultado::DatosErroneos;
    if (r == ZipResultado::Ok && ::fsync(fd) != 0) r = ZipResultado::ErrorEscritura;
    if (::close(fd) != 0 && r == ZipResultado::Ok) r = ZipResultado::ErrorEscritura;
    return r;
}

}  // namespace

const char* TextoResultado(ZipResultado r)
{
    switch (r) {
    case ZipResultado::Ok: return "Ok";
    case ZipResultado::Cancelado: return "Cancelled";
    case ZipResultado::SinArchivo: return "Archive missing or cannot be created";
    case ZipResultado::NoEsZip: return "Not a ZIP archive";
    case ZipResultado::ErrorEscritura: return "Write error";
    case ZipResultado::ErrorLectura: return "Read error";
    case ZipResultado::DatosErroneos: return "Damaged data";
    case ZipResultado::ClaveErronea: return "Wrong password";
    case ZipResultado::EntradaInsegura: return "Entry outside the target folder";
    case ZipResultado::NombreInvalido: return "Entry name too long, repeated, or both a file and a folder";
    case ZipResultado::SinEntrada: return "No such entry";
    case ZipResultado::EntradaGrande: return "Entry too large";
    }
    return "";
}

namespace {
bool mismoNombre(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

ZipResultado leerEntrada(unzFile uf, const std::string& buscado, std::size_t limite, std::string& datos)
{
    std::vector<Entrada> entradas;
    if (!leerIndice(uf, entradas)) return ZipResultado::NoEsZip;
    int paso = unzGoToFirstFile(uf);
    for (const Entrada& e : entradas) {
        if (paso != UNZ_OK) return ZipResultado::NoEsZip;
        if (!e.carpeta && mismoNombre(e.nombre, buscado)) {
            if (e.tamano > limite) return ZipResultado::EntradaGrande;
            if (e.bandera & 1) return ZipResultado::ClaveErronea;
            if (e.metodo != Z_DEFLATED && e.metodo != 0) return ZipResultado::DatosErroneos;
            if (unzOpenCurrentFile(uf) != UNZ_OK) return ZipResultado::DatosErroneos;
            // minizip stops at the declared size and checks the CRC when the entry is closed.
            datos.resize(static_cast<std::size_t>(e.tamano));
            std::size_t hecho = 0;
            ZipResultado r = ZipResultado::Ok;
            while (hecho < datos.size()) {
                const std::size_t pedir = std::min(kBloque, datos.size() - hecho);
                const int n = unzReadCurrentFile(uf, datos.data() + hecho, static_cast<unsigned>(pedir));
                if (n <= 0) {
                    r = ZipResultado::DatosErroneos;
                    break;
                }
                hecho += static_cast<std::size_t>(n);
            }
            char sobra = 0;
            if (r == ZipResultado::Ok && unzReadCurrentFile(uf, &sobra, 1) != 0) r = ZipResultado::DatosErroneos;
            if (unzCloseCurrentFile(uf) != UNZ_OK && r == ZipResultado::Ok) r = ZipResultado::DatosErroneos;
            return r;
        }
        paso = unzGoToNextFile(uf);
    }
    return ZipResultado::SinEntrada;
}
}  // namespace

ZipResultado LeerEntradaZip(const std::string& archivo, const std::string& nombre, std::size_t limite, std::string& datos)
{
    datos.clear();
    if (!platform::fileExists(archivo)) return ZipResultado::SinArchivo;
    unzFile uf = unzOpen(archivo.c_str());
    if (!uf) return ZipResultado::NoEsZip;
    ZipResultado r = ZipResultado::DatosErroneos;
    try {
        r = leerEntrada(uf, normalizar(nombre), limite, datos);
    } catch (const std::exception&) {
        r = ZipResultado::DatosErroneos;
    }
    unzClose(uf);
    if (r != ZipResultado::Ok) datos.clear();
    return r;
}

bool EntradaSegura(const std::string& nombreOriginal)
{
    const std::string nombre = normalizar(nombreOriginal);
    if (nombre.empty() || nombre.front() == '/') return false;
    if (nombre.size() >= 2 && nombre[1] == ':') return false;  // a drive letter
    if (nombre.find('\0') != std::string::npos) return false;
    std::size_t inicio = 0;
    while (inicio <= nombre.size()) {
        std::size_t fin = nombre.find('/', inicio);
        if (fin == std::string::npos) fin = nombre.size();
        const std::string parte = nombre.substr(inicio, fin - inicio);
        if (parte == ".." || parte == ".") return false;
        if (parte.empty() && fin != nombre.size()) return false;  // "a//b"
        inicio = fin + 1;
    }
    return true;
}

static ZipResultado crear(const std::string& archivo, const std::string& base, const std::vector<std::string>& mascaras,
                          const ZipOpciones& o)
{
    const fs::path destino = platform::findExisting(archivo);
    std::error_code ec;
    if (!fs::is_directory(destino.parent_path(), ec)) return ZipResultado::SinArchivo;
    const fs::path raiz = platform::findExisting(base);
    if (!fs::is_directory(raiz, ec)) return ZipResultado::ErrorLectura;
    bool ok = true;
    std::vector<Pendiente> entradas = reunir(raiz, mascaras, destino, o.admitir, &ok);
    if (!ok) return ZipResultado::ErrorLectura;
    if (o.leerDesde)
        for (Pendiente& p : entradas)
            if (const std::string desde = o.leerDesde(p.nombre); !desde.empty()) {
                p.ruta = desde;
                p.tamano = fs::file_size(p.ruta, ec);
                if (ec) return ZipResultado::ErrorLectura;
            }

    int fd = -1;
    const std::string temporal = temporalJunto(destino, &fd);
    if (temporal.empty()) return ZipResultado::SinArchivo;
    ::close(fd);
    platform::TempFileGuard guarda(temporal);
    zipFile zf = zipOpen(temporal.c_str(), APPEND_STATUS_CREATE);
    if (!zf) return ZipResultado::SinArchivo;

    std::uintmax_t total = 0;
    for (const Pendiente& e : entradas) total += e.tamano;
    Avance avance(o.progreso, total);
    std::vector<unsigned char> buf(kBloque), salida(kSalida);
    ZipResultado r = ZipResultado::Ok;
    for (const Pendiente& e : entradas) {
        r = anadir(zf, e, o, buf, salida, avance);
        if (r != ZipResultado::Ok) break;
    }
    if (zipClose(zf, nullptr) != ZIP_OK && r == ZipResultado::Ok) r = ZipResultado::ErrorEscritura;
    if (r != ZipResultado::Ok) return r;
    if (!asentar(temporal) || ::rename(temporal.c_str(), destino.c_str()) != 0) return ZipResultado::ErrorEscritura;
    guarda.release();
    return ZipResultado::Ok;
}

ZipResultado CrearZip(const std::string& archivo, const std::string& base, const std::vector<std::string>& mascaras,
                      const ZipOpciones& o)
{
    try {
        return crear(archivo, base, mascaras, o);
    } catch (const std::exception&) {
        return ZipResultado::ErrorEscritura;
    }
}

static ZipResultado extraer(const std::string& archivo, const std::string& base, const ZipOpciones& o)
{
    const std::string ruta = platform::findExisting(archivo);
    if (!platform::fileExists(ruta)) return ZipResultado::SinArchivo;
    std::error_code ec;
    const fs::path raiz = fs::canonical(platform::findExisting(base), ec);
    if (ec || !fs::is_directory(raiz)) return ZipResultado::ErrorEscritura;
    unzFile uf = unzOpen(ruta.c_str());
    if (!uf) return ZipResultado::NoEsZip;
    std::vector<Entrada> entradas;
    if (!leerIndice(uf, entradas)) {
        unzClose(uf);
        return ZipResultado::NoEsZip;
    }
    for (const Entrada& e : entradas)
        if (!EntradaSegura(e.nombre)) {
            unzClose(uf);
            return ZipResultado::EntradaInsegura;
        }
    for (const Entrada& e : entradas)
        if (!cabeEnCarpeta(raiz, e.nombre)) {
            unzClose(uf);
            return ZipResultado::NombreInvalido;
        }
    if (!sinRepetidas(entradas) || !cabenEnDisco(raiz, entradas, o.admitir)) {
        unzClose(uf);
        return ZipResultado::NombreInvalido;
    }
    if (!claveDelArchivo(uf, entradas, o.clave)) {
        unzClose(uf);
        return ZipResultado::ClaveErronea;
    }

    std::uintmax_t total = 0;
    for (const Entrada& e : entradas) total += e.tamano;
    Avance avance(o.progreso, total);
    std::vector<unsigned char> buf(kBloque), salida(kSalida);
    Restauracion rest;
    ZipResultado r = ZipResultado::Ok;
    int paso = unzGoToFirstFile(uf);
    try {
        for (const Entrada& e : entradas) {
            if (paso != UNZ_OK) {
                r = ZipResultado::NoEsZip;
                break;
            }
            if (!o.admitir || o.admitir(e.nombre)) r = extraerUna(uf, raiz, e, o, buf, salida, avance, rest);
            if (r != ZipResultado::Ok) break;
            paso = unzGoToNextFile(uf);
        }
    } catch (const std::exception&) {
        // What was written so far goes below, like any other failure.
        r = ZipResultado::ErrorEscritura;
    }
    unzClose(uf);
    // Every entry read and checked: only now does any file of the folder change.
    if (r == ZipResultado::Ok && o.sustituir) {
        std::vector<std::pair<std::string, std::string>> cambios;
        for (const auto& [temporal, destino] : rest.temporales) {
            if (!dentroDe(raiz, destino.parent_path())) r = ZipResultado::ErrorEscritura;
            cambios.emplace_back(temporal, destino.string());
        }
        if (r == ZipResultado::Ok) r = o.sustituir(cambios);
    }
    for (const auto& [temporal, destino] : rest.temporales) {
        if (r != ZipResultado::Ok || o.sustituir) break;
        if (!dentroDe(raiz, destino.parent_path()) || ::rename(temporal.c_str(), destino.c_str()) != 0)
            r = ZipResultado::ErrorEscritura;
    }
    if (r != ZipResultado::Ok) rest.deshacer();
    return r;
}

ZipResultado ExtraerZip(const std::string& archivo, const std::string& base, const ZipOpciones& o)
{
    // A file-system call that throws (a name it cannot take, a folder gone) is a failed
    // restore like any other; it never reaches the form that asked.
    try {
        return extraer(archivo, base, o);
    } catch (const std::exception&) {
        return ZipResultado::ErrorEscritura;
    }
}

std::vector<std::string> EntradasZip(const std::string& archivo)
{
    std::vector<std::string> nombres;
    unzFile uf = unzOpen(platform::findExisting(archivo).c_str());
    if (!uf) return nombres;
    std::vector<Entrada> entradas;
    if (leerIndice(uf, entradas))
        for (const Entrada& e : entradas) nombres.push_back(e.nombre);
    unzClose(uf);
    return nombres;
}

}  // namespace platform::qt
