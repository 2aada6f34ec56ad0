"""Volume voxels as numpy arrays: a volume allocated whole is one block that numpy
shares without a copy and keeps alive; volumes whose slices live apart are copied."""
import copy
import gc
import unittest

import numpy as np

import pyZorva as z


def filled(width, height, depth):
    """A uint16 volume (allocated whole) and the array it was filled from."""
    data = (np.arange(depth * height * width, dtype=np.uint64) * 2654435761 % 65521).astype(np.uint16)
    data = data.reshape(depth, height, width)
    vol = z.Volume()
    z.Volume.set_data(vol, data)
    return vol, data


class VolumeToNumpy(unittest.TestCase):
    # Small (an ordinary block) and above 2 MiB (a mapping of huge pages, which is
    # unmapped when released, so a late access would fault).
    SIZES = [(4, 3, 2), (37, 29, 5), (512, 512, 8)]

    def test_one_block_is_shared(self):
        for w, h, d in self.SIZES:
            with self.subTest(size=(w, h, d)):
                vol, data = filled(w, h, d)
                self.assertTrue(vol.IsOneBlock())
                arr = vol.get_data()
                self.assertEqual(arr.shape, (d, h, w))
                self.assertEqual(arr.dtype, np.uint16)
                np.testing.assert_array_equal(arr, data)
                # The same memory: a second array sees writes through the first.
                again = vol.get_data()
                self.assertTrue(np.shares_memory(arr, again))
                arr[d - 1, h - 1, w - 1] = 12345
                arr[0, 0, 0] = 54321
                self.assertEqual(again[d - 1, h - 1, w - 1], 12345)
                dup = copy.copy(vol)  # the copy holds the written voxels
                self.assertEqual(dup.get_data()[0, 0, 0], 54321)
                self.assertFalse(np.shares_memory(dup.get_data(), arr))

    def test_array_outlives_the_volume(self):
        for w, h, d in self.SIZES:
            with self.subTest(size=(w, h, d)):
                vol, data = filled(w, h, d)
                arr = vol.get_data()
                del vol
                gc.collect()
                np.testing.assert_array_equal(arr, data)
                arr += 1  # still writable memory of its own block
                np.testing.assert_array_equal(arr, data + 1)

    def test_array_outlives_a_reallocation(self):
        vol, data = filled(512, 512, 8)
        arr = vol.get_data()
        self.assertTrue(vol.Allocate(z.enumFloat, 64, 64, 3))
        vol.FreeMemory()
        np.testing.assert_array_equal(arr, data)
        left = vol.get_data()
        self.assertTrue(left is None or left.size == 0)

    def test_slices_apart_are_copied(self):
        a, data_a = filled(6, 5, 2)
        b, data_b = filled(6, 5, 3)
        both = z.Volume(z.enumUnsigned16Bit, z.DOES_NOT_OWN_SLICES)
        self.assertTrue(both.AddSlices(a))
        self.assertTrue(both.AddSlices(b))
        self.assertFalse(both.IsOneBlock())
        arr = both.get_data()
        np.testing.assert_array_equal(arr, np.concatenate([data_a, data_b]))
        self.assertFalse(np.shares_memory(arr, a.get_data()))

    def test_every_element_type(self):
        types = {z.enumSigned8Bit: np.int8, z.enumUnsigned8Bit: np.uint8, z.enumSigned16Bit: np.int16,
                 z.enumUnsigned16Bit: np.uint16, z.enumSigned32Bit: np.int32, z.enumUnsigned32Bit: np.uint32,
                 z.enumSigned64Bit: np.int64, z.enumUnsigned64Bit: np.uint64, z.enumFloat: np.float32}
        for t, dtype in types.items():
            with self.subTest(type=t):
                vol = z.Volume()
                self.assertTrue(vol.Allocate(t, 7, 3, 4))
                arr = vol.get_data()
                self.assertEqual(arr.dtype, dtype)
                self.assertEqual(arr.shape, (4, 3, 7))
                arr[...] = 3
                self.assertTrue((vol.get_data() == 3).all())

    def test_set_data_checks(self):
        vol = z.Volume()
        with self.assertRaisesRegex(ValueError, "three dimensions"):
            z.Volume.set_data(vol, np.zeros((2, 3), np.uint16))
        z.Volume.set_data(vol, np.arange(24, dtype=np.float64).reshape(2, 3, 4))
        self.assertEqual((vol.GetWidth(), vol.GetHeight(), vol.GetDepth()), (4, 3, 2))
        self.assertEqual(int(vol.get_data()[1, 2, 3]), 23)
        self.assertIsNone(z.Volume().get_data())


if __name__ == "__main__":
    unittest.main()
