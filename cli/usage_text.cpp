/*
 * Holds the help text of the tool and of each subcommand, one function per text, each a raw string
 * literal. A function returns a pointer to a literal with static storage, so the caller may keep
 * or print it without copying or freeing it. The texts describe behaviour carried out elsewhere:
 * format names and codes, containers, row order and exit statuses. Nothing here checks them
 * against that code, so they have to be kept in step with it by hand.
 */
#include "usage_text.h"

namespace quarn::cli {

// The top-level text gives the synopsis of every subcommand, the ten format names with their block
// or pixel sizes, and the exit statuses. The codes 10 to 19 follow the order of the FORMATS rows,
// so dxt1 is 10, dxt5 is 13, 4444 is 14 and 555 is 19. Reordering the rows therefore changes what
// the text says each code means.
const char* MainUsage() {
  // The literal opens with NAME right after the delimiter, so there is no leading blank line. The
  // closing delimiter sits after the last newline, so the text ends with one and can be printed as
  // it is.
  return R"(NAME
    quarn - convert images to GPU textures and back

SYNOPSIS
    quarn compress INPUT... -f FORMAT [options]
    quarn decode TEXTURE OUTPUT.png|.tga|.bmp [--level N | --all-levels] [--face N]
    quarn info FILE... [--json]
    quarn compare A B [--level N] [--json] [--min-psnr DB]
    quarn preview TEXTURE... -o SHEET.png [--force]
    quarn --version

    Each subcommand takes --help.

FORMATS
    dxt1   DXT1, opaque                 8 bytes per 4x4 block
    dxt1a  DXT1 with one-bit alpha      8 bytes per 4x4 block
    dxt3   DXT3, explicit 4-bit alpha   16 bytes per 4x4 block
    dxt5   DXT5, interpolated alpha     16 bytes per 4x4 block
    4444   a4r4g4b4                     2 bytes per pixel
    1555   a1r5g5b5                     2 bytes per pixel
    565    r5g6b5                       2 bytes per pixel
    8888   a8r8g8b8                     4 bytes per pixel
    888    r8g8b8                       3 bytes per pixel
    555    x1r5g5b5                     2 bytes per pixel
    The codes 10 to 19 name the same formats in this order; bc1, bc1a,
    bc2 and bc3 are other names of dxt1, dxt1a, dxt3 and dxt5.

EXIT STATUS
    0  everything done
    1  some inputs failed (each is named on standard error)
    2  the command line is wrong
)";
}

// The compress help documents output naming, folder walking, containers, resampling, alpha
// handling, parallel jobs, limits and overwrite policy. Several of its statements repeat rules
// that other code enforces. For example, fs70 accepts seven formats while ace accepts only dxt1
// and dxt1a on square sides of 64 to 512, so a change to those rules has to be mirrored here.
const char* CompressUsage() {
  // The mips container has two naming schemes. With -o the value is a prefix and the level files
  // are OUT0.bmp, OUT1.bmp, and so on; without -o the name comes from the input as NAME_0.bmp,
  // NAME_1.bmp. The --max-pixels default of 16384x16384 is 268,435,456 pixels, which is exactly 1
  // GiB as 4-byte BGRA. ROW ORDER states what the encoder is handed: DDS and ACE get the image top
  // row first, while FS70 and mips get it bottom row first.
  return R"(NAME
    quarn compress - convert images into textures with their whole mip chain

SYNOPSIS
    quarn compress INPUT... -f FORMAT [-o OUT | --out-dir DIR]
                   [--container dds|fs70|ace|mips] [--dither]
                   [--resize WxH | --pow2 nearest|up|down] [--max-size N]
                   [--alpha ALPHA_IMAGE] [--alpha-threshold N] [--strict]
                   [--no-mip-header] [-j N] [--max-pixels N]
                   [--force | --skip-existing] [--force-name] [--json]
    quarn compress FOLDER... -r --out-dir DIR -f FORMAT [options]

DESCRIPTION
    Reads each INPUT (PNG, JPEG, TGA or BMP image, or the largest level of a
    DDS, FS70 BMP, ACE or per-level mip texture) and writes a texture in FORMAT
    with every mip level from the image down to 1x1 (2x2 box filter).

OPTIONS
    -f, --format FORMAT
        dxt1, dxt1a, dxt3, dxt5, 4444, 1555, 565, 8888, 888 or 555, or the
        codes 10 to 19; bc1, bc1a, bc2 and bc3 stand for dxt1, dxt1a, dxt3
        and dxt5. The DXT formats need sides that are powers of two.
    -o, --output OUT
        The output file (one INPUT only). Its extension must be the
        container's (.dds, .bmp, .ace) unless --force-name is given. For
        --container mips, the prefix of the level files: OUT0.bmp, ...
    --force-name
        Keep an -o name whose extension is not the container's.
    --out-dir DIR
        Write every output into DIR (created when missing), named after its
        input. Without -o and --out-dir the output goes beside its input.
    -r, --recursive
        Convert the images (.png, .jpg, .jpeg, .tga, .bmp) in each INPUT
        that is a folder and in every folder below it; the outputs form the
        same tree under --out-dir, which a folder input needs. DIR is left
        out of the walk when it lies inside the folder. Symbolic links are
        followed only to files inside the folder; links to folders are not
        entered.
    --container dds|fs70|ace|mips
        dds (default): a DDS file, NAME.dds.
        fs70: an FS70 BMP texture, NAME.bmp (formats dxt1, dxt1a, dxt3,
              4444, 1555, 565 and 8888).
        ace:  an ACE texture, NAME.ace (dxt1 and dxt1a; square images of
              64, 128, 256 or 512 pixels, the sizes with a level table).
        mips: one FS70 BMP texture per mip level, NAME_0.bmp, NAME_1.bmp,
              ...; each file's header declares its own level's sides.
    --dither
        Ordered dither of the image to the precision of the format.
    --resize WxH
        Resample every image to W x H pixels before encoding.
    --pow2 nearest|up|down
        Resample each side to a power of two: the nearer one (the larger
        when halfway), the next one up, or the next one down.
    --max-size N
        Scale images whose longer side exceeds N down to N, keeping the
        aspect; with --pow2 no side ends above N either.
        Resampling uses a Mitchell filter that weights colours by alpha,
        so transparent pixels do not bleed their colour. The mip chain is
        always complete, from the resampled image down to 1x1.
    --alpha ALPHA_IMAGE
        Take the alpha channel from ALPHA_IMAGE (same sides as the input;
        its grey level, colour images by luminance). Only for formats that
        keep alpha.
    --alpha-threshold N
        dxt1a and 1555: alpha below N (0 to 255) becomes transparent, the
        rest opaque, before encoding. Default 127, the codec's own cut.
    --strict
        Fail an input whose alpha the format cannot keep (dxt1, 565, 888,
        555), instead of converting it with a warning.
    --no-mip-header
        fs70 only: the header declares the first level alone. The file holds
        every level all the same.
    -j, --jobs N
        Convert N files at a time (default: the number of cores). The
        output is byte for byte the same for every N.
    --max-pixels N
        Refuse images of more than N pixels (N, or WIDTHxHEIGHT; default
        16384x16384). Files whose header declares more pixels than their
        bytes can hold are refused as truncated, before they are decoded.
    --force
        Replace outputs that exist. Without it an existing output is an
        error and is left alone.
    --skip-existing
        Leave an input whose outputs all exist and are newer than it (the
        summary counts it as skipped); convert the others, replacing
        outputs older than their input. Run the same command again with it
        to finish a batch that was interrupted.
    --json
        Print a JSON report of every input on standard output instead of
        the lines below: input, status (converted, skipped, failed),
        output, files, format, container, the sides read and written,
        levels, bytes, warnings and error, then the totals.

ROW ORDER
    Images are read top row first. DDS and ACE textures store the top row
    first; FS70 BMP textures and the per-level mip files store the bottom
    row first, like every BMP, so the tool turns the image upside down
    before it encodes those containers.

OUTPUT
    One line per converted or skipped input on standard output, one line
    per failed input (and per warning) on standard error, in the order of
    the inputs; then a summary on standard error: converted, skipped,
    failed, seconds. On a terminal a progress line shows on standard error:
    files done of the total, megapixels per second, time left, and the
    file being converted. A failed input leaves no file behind; outputs are written under
    a temporary name and renamed once complete, so an interrupted run never
    leaves a half-written texture.

EXIT STATUS
    0 all inputs converted, 1 some inputs failed, 2 usage error.

EXAMPLES
    quarn compress photo.png -f dxt1
    quarn compress *.png -f dxt5 --out-dir textures -j 8
    quarn compress leaf.png --alpha leaf_mask.png -f dxt1a --container fs70
    quarn compress sky.jpg -f 565 --container mips -o mips/sky_
    quarn compress textures -r -f bc3 --pow2 nearest --out-dir out --skip-existing
)";
}

// The decode help chooses PNG, TGA or BMP by the extension of OUTPUT. With --all-levels each
// level's name is OUTPUT with _N inserted before the extension, so out.png gives out_0.png,
// out_1.png and so on. --face numbers cube faces as +x, -x, +y, -y, +z, -z, the same order preview
// uses for its rows.
const char* DecodeUsage() {
  return R"(NAME
    quarn decode - turn a texture back into pictures

SYNOPSIS
    quarn decode TEXTURE OUTPUT [--level N | --all-levels] [--face N] [--force]

DESCRIPTION
    Decodes one level of TEXTURE and writes it as PNG, TGA or BMP, chosen by
    the extension of OUTPUT. TEXTURE is a DDS file (DXT1 to DXT5, BC4, BC5,
    the packed and 8-bit pixel layouts, the extended header, cube maps and
    volumes), an FS70 BMP texture, an ACE texture, or the first file of a
    set of per-level mip files (NAME_0.bmp or PREFIX0.bmp: the next files
    are found by their numbers). Alpha is kept whenever the texture has any
    (PNG and TGA with an alpha channel; BMP always holds 32 bits). Pictures
    come out top row first whatever row order the container stores. The
    slices of a volume level stand one below the other. A file that ends
    early is decoded as far as it goes, with a warning naming the level.

OPTIONS
    --level N     the level to write, 0 (the largest, default) and up
    --all-levels  every level the file holds, as OUTPUT_0.png, OUTPUT_1.png,
                  ... (the extension of OUTPUT)
    --face N      the face of a cube map (0 to 5: +x, -x, +y, -y, +z, -z)
                  or of an array, default 0
    --force       replace outputs that exist

EXIT STATUS
    0 done, 1 the file could not be read or written, 2 usage error.
)";
}

// The info help tells a file's kind from its first bytes, except TGA, which has no signature and
// is recognised by the .tga extension. A DXT1 texture counts as having alpha when its blocks use
// the transparent code, whatever its header says. With --json every file contributes an object,
// and an unreadable one carries an "error" field instead of the figures.
const char* InfoUsage() {
  return R"(NAME
    quarn info - show what texture and image files hold

SYNOPSIS
    quarn info FILE... [--json]

DESCRIPTION
    For each DDS file, FS70 BMP texture, ACE texture (plain or compressed),
    per-level mip files (given the first), PNG, JPEG, TGA or BMP image: the
    kind, format, sides, whether any pixel is not opaque (a DXT1 texture
    has alpha when its blocks use the transparent code, whatever its header
    says), and for textures the levels the header declares, the levels the
    file holds with their sizes, how the sides halve from level to level
    (rounding up, or down, as the file's writer did), warnings such as a
    file that ends inside a level, and the header fields. The kind is told
    from the file's first bytes (TGA, which has no signature, from the
    extension .tga).

OPTIONS
    --json     one JSON array with an object per file, for scripts; a file
               that cannot be read gets an object with an "error" field

EXIT STATUS
    0 all files described, 1 some could not be read, 2 usage error.
)";
}

// The compare help measures PSNR against a peak of 255, so an RMSE of 1 gives 20 log10(255), about
// 48.13 dB. Identical images have an RMSE of 0 and an infinite PSNR, shown as "inf" in text and as
// null in JSON. --min-psnr returns exit status 1 when the overall figure falls below DB, the same
// status as an unreadable input or a difference in sides.
const char* CompareUsage() {
  return R"(NAME
    quarn compare - measure the difference between two images

SYNOPSIS
    quarn compare A B [--level N] [--json] [--min-psnr DB]

DESCRIPTION
    Prints the root mean square error and the peak signal-to-noise ratio
    (PSNR, in dB, peak 255) of each channel and over all channels. A and B
    are PNG, JPEG, TGA or BMP images or textures (DDS, FS70 BMP texture,
    ACE, per-level mip files; decoded first), in any mix, of the same
    sides. Alpha is compared when either image has a pixel that is not
    fully opaque. Identical images have an RMSE of 0 and a PSNR shown
    as "inf" (null in JSON).

OPTIONS
    --level N       compare level N of textures (default 0, the largest);
                    an image counts as level 0
    --json          the figures as one JSON object
    --min-psnr DB   exit with status 1 when the overall PSNR is below DB

EXIT STATUS
    0 compared (and above --min-psnr), 1 an image could not be read, the
    sides differ, or the PSNR is below --min-psnr, 2 usage error.
)";
}

// The preview help describes one PNG sheet with one row per face of each texture, six rows for a
// cube map. Each row shows the levels side by side from the largest, each labelled with its sides;
// a 256x256 texture with a full chain gives nine levels per row, 256 down to 1.
const char* PreviewUsage() {
  return R"(NAME
    quarn preview - one picture that shows every level of textures

SYNOPSIS
    quarn preview TEXTURE... -o SHEET.png [--force]

DESCRIPTION
    Writes a contact sheet: for each TEXTURE (DDS, FS70 BMP texture, ACE,
    or the first of a set of per-level mip files) one row per face (six for
    a cube map: +x, -x, +y, -y, +z, -z), each row every level side by side
    from the largest, each labelled below with its sides. Pixels are shown
    over a grey checkerboard, so transparent parts show the board through
    them. Levels keep their size; rows are top row first.

OPTIONS
    -o SHEET.png   the sheet to write (PNG)
    --force        replace SHEET.png when it exists

EXIT STATUS
    0 written, 1 a texture could not be read or the sheet not written,
    2 usage error.
)";
}

}  // namespace quarn::cli
